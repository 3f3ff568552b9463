#include "FocusSelectionHold.h"

FocusSelectionHold::FocusSelectionHold(QObject* field) : outerHeld_(held_) {
    // A hold inside another, as a focus-out handler that calls itself again, holds its own
    // field and gives the outer one's back when it ends; the handler is installed once.
    if (!outerHeld_)
        previous_ = QAccessible::installUpdateHandler(&pass);
    held_ = field;
}

FocusSelectionHold::~FocusSelectionHold() {
    held_ = outerHeld_;
    if (!held_)
        QAccessible::installUpdateHandler(previous_);
}

void FocusSelectionHold::pass(QAccessibleEvent* event) {
    const QAccessible::Event type = event->type();
    if (event->object() == held_ &&
        (type == QAccessible::TextSelectionChanged || type == QAccessible::TextCaretMoved))
        return;
    if (previous_)
        return previous_(event);
    // No handler before this one: the event goes where Qt sends it without one, to its bridge.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(&pass);
}
