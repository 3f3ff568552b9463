#include "ScreenReaderWatch.h"

#include "QtAccessibilityBridge.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QMetaObject>

namespace {

const QString kBusService = QStringLiteral("org.a11y.Bus");
const QString kBusPath = QStringLiteral("/org/a11y/bus");
const QString kStatus = QStringLiteral("org.a11y.Status");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// Whether assistive technology is wanted, as Qt works it out: the status read now (without
// starting the bus), or Qt told to join whatever it says.
bool wanted(const QDBusConnection& session) {
    if (qEnvironmentVariableIsSet("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"))
        return true;
    QDBusMessage read =
        QDBusMessage::createMethodCall(kBusService, kBusPath, kProperties, QStringLiteral("Get"));
    read.setAutoStartService(false);
    for (const char* property : {"IsEnabled", "ScreenReaderEnabled"}) {
        read.setArguments({kStatus, QString::fromLatin1(property)});
        const QList<QVariant> reply = session.call(read).arguments();
        if (!reply.isEmpty() && reply.front().value<QDBusVariant>().variant().toBool())
            return true;
    }
    return false;
}

} // namespace

ScreenReaderWatch::ScreenReaderWatch(QObject* parent) : QObject(parent) {
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected())
        return;
    session.connect(kBusService, kBusPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                    SLOT(statusChanged(QString, QVariantMap, QStringList)));
    QDBusMessage read =
        QDBusMessage::createMethodCall(kBusService, kBusPath, kProperties, QStringLiteral("Get"));
    // A session without the bus has no screen reader; asking would start the bus.
    read.setAutoStartService(false);
    for (const char* property : {"IsEnabled", "ScreenReaderEnabled"}) {
        read.setArguments({kStatus, QString::fromLatin1(property)});
        session.callWithCallback(read, this, SLOT(statusRead(QDBusMessage)));
    }
}

void ScreenReaderWatch::statusChanged(const QString& interface, const QVariantMap& changed,
                                      const QStringList& invalidated) {
    if (interface != kStatus)
        return;
    for (const char* property : {"IsEnabled", "ScreenReaderEnabled"}) {
        const QString name = QString::fromLatin1(property);
        if (changed.contains(name) || invalidated.contains(name))
            return askQtAgain();
    }
}

void ScreenReaderWatch::statusRead(const QDBusMessage& reply) {
    const QList<QVariant> arguments = reply.arguments();
    if (!arguments.isEmpty() && arguments.front().value<QDBusVariant>().variant().toBool() &&
        !QAccessible::isActive())
        askQtAgain();
}

void ScreenReaderWatch::askQtAgain() {
    QMetaObject::invokeMethod(this, &ScreenReaderWatch::joinAsQtWould, Qt::QueuedConnection);
}

void ScreenReaderWatch::joinAsQtWould() {
    const QtAccessibilityBridge bridge;
    if (!bridge || !bridge.rereadStatus())
        return;
    // Where the session names the accessibility bus on the X root window, as a desktop's
    // log-in does, Qt connects to that bus as it starts and counts itself on, but tells its
    // bridge so before the bridge listens: the bridge stays off, and a reread status that is
    // on finds nothing changed. The bridge is then told here, once the bus is connected.
    if (bridge.connection().isConnected() && !QAccessible::isActive() &&
        wanted(QDBusConnection::sessionBus()))
        bridge.enable();
}
