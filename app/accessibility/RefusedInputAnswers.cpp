#include "RefusedInputAnswers.h"

#include "QtAccessibilityBridge.h"
#include "TEditAccessible.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QPointer>

namespace {

enum class Asks { Nothing, Input, Edit, Press };

Asks asked(const QDBusMessage& message) {
    const QString member = message.member();
    if (message.interface() == QLatin1String("org.a11y.atspi.EditableText") &&
        QStringList{"SetTextContents", "InsertText", "DeleteText", "CutText", "PasteText"}.contains(
            member))
        return Asks::Edit;
    if (message.interface() == QLatin1String("org.a11y.atspi.Text") &&
        QStringList{"SetCaretOffset", "AddSelection", "RemoveSelection", "SetSelection"}.contains(
            member))
        return Asks::Input;
    if (message.interface() == QLatin1String("org.a11y.atspi.Action") &&
        member == QLatin1String("DoAction"))
        return Asks::Press;
    return Asks::Nothing;
}

bool refused(const QDBusMessage& message) {
    const Asks asks = asked(message);
    if (asks == Asks::Nothing)
        return false;
    QAccessibleInterface* control = QtAccessibilityBridge::accessibleAt(message.path());
    // A control that is not enabled offers the bridge no action, and the bridge answers a
    // press of it as it answers for a control that is gone.
    if (asks == Asks::Press)
        return control && control->isValid() && control->state().disabled;
    const auto* field = dynamic_cast<TEditAccessible*>(control);
    return field && !(asks == Asks::Edit ? field->editable() : field->takesInput());
}

// Stands at the bridge's place on the bus in front of the bridge's own object.
class RefusingAdaptor : public QDBusVirtualObject {
  public:
    RefusingAdaptor(QDBusVirtualObject* qt, QObject* parent)
        : QDBusVirtualObject(parent), qt_(qt) {}

    QString introspect(const QString& path) const override {
        return qt_ ? qt_->introspect(path) : QString();
    }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (refused(message))
            return connection.send(message.createReply(false));
        return qt_ && qt_->handleMessage(message, connection);
    }

  private:
    QPointer<QDBusVirtualObject> qt_;
};

// The bridge makes its object on the bus as it is first turned on, just after it says so.
class Installer : public QObject, public QAccessible::ActivationObserver {
  public:
    explicit Installer(QObject* owner) : QObject(owner) {
        QAccessible::installActivationObserver(this);
        if (QAccessible::isActive())
            install();
    }
    ~Installer() override { QAccessible::removeActivationObserver(this); }

    void accessibilityActiveChanged(bool active) override {
        if (active)
            QMetaObject::invokeMethod(this, &Installer::install, Qt::QueuedConnection);
    }

  private:
    void install() {
        const QtAccessibilityBridge bridge;
        if (installed_ || !bridge)
            return;
        QDBusVirtualObject* qt = bridge.adaptor();
        if (!qt)
            return;
        QDBusConnection bus = bridge.connection();
        bus.unregisterObject(QtAccessibilityBridge::kAdaptorPath);
        installed_ = bus.registerVirtualObject(QtAccessibilityBridge::kAdaptorPath,
                                               new RefusingAdaptor(qt, bridge.object()),
                                               QDBusConnection::SubPath);
        // Should the bus refuse the stand-in, the bridge's own object goes back in its place.
        if (!installed_)
            bus.registerVirtualObject(QtAccessibilityBridge::kAdaptorPath, qt,
                                      QDBusConnection::SubPath);
    }

    bool installed_ = false;
};

} // namespace

void AnswerRefusedInput(QObject* owner) {
    new Installer(owner);
}
