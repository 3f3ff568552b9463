#include "ScreenReaderWatch.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QMetaObject>
#include <private/qguiapplication_p.h>
#include <private/qobject_p_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

const QString kBusService = QStringLiteral("org.a11y.Bus");
const QString kBusPath = QStringLiteral("/org/a11y/bus");
const QString kStatus = QStringLiteral("org.a11y.Status");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// The object in which Qt's accessibility bridge watches the accessibility bus: its slot
// serviceRegistered reads the status and, when it is on, connects to the bus and turns the
// bridge on, telling it through the bridge's slot enabledChanged. Qt names it nowhere in
// public, nor keeps it as the bridge's child; it is found as the sender connected to that
// slot. In a Qt without it nothing is found, and nothing done.
QObject* qtBusWatch() {
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    auto* bridge = integration ? dynamic_cast<QObject*>(integration->accessibility()) : nullptr;
    if (!bridge)
        return nullptr;
    const QObjectPrivate::ConnectionData* connections =
        QObjectPrivate::get(bridge)->connections.loadRelaxed();
    for (auto* c = connections ? connections->senders : nullptr; c; c = c->next) {
        QObject* sender = c->sender;
        if (sender && sender->metaObject()->indexOfSlot("serviceRegistered()") >= 0)
            return sender;
    }
    return nullptr;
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
    if (QObject* watch = qtBusWatch())
        QMetaObject::invokeMethod(watch, "serviceRegistered", Qt::QueuedConnection);
}
