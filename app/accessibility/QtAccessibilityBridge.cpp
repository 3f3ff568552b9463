#include "QtAccessibilityBridge.h"

#include <QAccessible>
#include <QDBusVirtualObject>
#include <QMetaObject>
#include <private/qguiapplication_p.h>
#include <private/qobject_p_p.h>
#include <private/qspiaccessiblebridge_p.h>
#include <qpa/qplatformintegration.h>

#include <utility>

namespace {

void warnOnce(bool& warned, const char* what) {
    if (!std::exchange(warned, true))
        qWarning("Qt's accessibility bridge is not as read from Qt 6.4.2: %s", what);
}

// The object in which the bridge watches the accessibility bus: its slot serviceRegistered
// reads the status and, when it changes, connects to the bus and turns the bridge on or off,
// telling it through the bridge's slot enabledChanged. Qt names it nowhere, nor keeps it as
// the bridge's child; it is found as the sender connected to that slot.
QObject* busWatch(QSpiAccessibleBridge* bridge) {
    const QObjectPrivate::ConnectionData* connections =
        QObjectPrivate::get(bridge)->connections.loadRelaxed();
    for (auto* c = connections ? connections->senders : nullptr; c; c = c->next) {
        QObject* sender = c->sender;
        if (sender && qstrcmp(sender->metaObject()->className(), "DBusConnection") == 0 &&
            sender->metaObject()->indexOfSlot("serviceRegistered()") >= 0)
            return sender;
    }
    return nullptr;
}

} // namespace

QtAccessibilityBridge::QtAccessibilityBridge() {
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    bridge_ = qobject_cast<QSpiAccessibleBridge*>(
        integration ? dynamic_cast<QObject*>(integration->accessibility()) : nullptr);
}

QDBusConnection QtAccessibilityBridge::connection() const {
    return bridge_->dBusConnection();
}

QObject* QtAccessibilityBridge::object() const {
    return bridge_;
}

bool QtAccessibilityBridge::rereadStatus() const {
    static bool warned = false;
    QObject* watch = busWatch(bridge_);
    if (!watch) {
        warnOnce(warned, "no DBusConnection with a slot serviceRegistered() among the senders to "
                         "its slot enabledChanged(bool); a screen reader started later is not "
                         "heard");
        return false;
    }
    return QMetaObject::invokeMethod(watch, "serviceRegistered", Qt::DirectConnection);
}

void QtAccessibilityBridge::enable() const {
    bridge_->enabledChanged(true);
}

QDBusVirtualObject* QtAccessibilityBridge::adaptor() const {
    static bool warned = false;
    // The bridge makes it as it is first turned on, a child of this class.
    for (QObject* child : bridge_->children()) {
        if (qstrcmp(child->metaObject()->className(), "AtSpiAdaptor") == 0) {
            if (auto* adaptor = qobject_cast<QDBusVirtualObject*>(child))
                return adaptor;
        }
    }
    // Until the bridge is on the bus it has none to make.
    if (connection().isConnected())
        warnOnce(warned, "no child QDBusVirtualObject of class AtSpiAdaptor once it is on the "
                         "bus; input a field refuses is answered as done");
    return nullptr;
}

const QString QtAccessibilityBridge::kAdaptorPath = QStringLiteral("/org/a11y/atspi/accessible");

QAccessibleInterface* QtAccessibilityBridge::accessibleAt(const QString& path) {
    // Each object is served at a path that ends in its id.
    if (!path.startsWith(kAdaptorPath + u'/'))
        return nullptr;
    bool isId = false;
    const QAccessible::Id id = path.section(u'/', -1).toUInt(&isId);
    return isId ? QAccessible::accessibleInterface(id) : nullptr;
}
