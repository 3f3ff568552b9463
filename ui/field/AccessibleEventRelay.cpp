#include "AccessibleEventRelay.h"

#include "TEdit.h"

#include <QLineEdit>

void AccessibleEventRelay::install() {
    static const bool installed = [] {
        previous_ = QAccessible::installUpdateHandler(&pass);
        return true;
    }();
    Q_UNUSED(installed);
}

void AccessibleEventRelay::pass(QAccessibleEvent* event) {
    QObject* source = event->object();
    if (auto* field = source ? qobject_cast<TEdit*>(source->parent()) : nullptr;
        field && source == field->lineEdit())
        return field->relayAccessibleEvent(event);
    if (previous_)
        return previous_(event);
    // No handler before this one: the event goes where Qt sends it without one, to its bridge.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&pass);
}
