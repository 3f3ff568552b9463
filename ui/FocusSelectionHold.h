#pragma once

#include <QAccessible>

class QObject;

// A native field tells assistive technology that it has the focus before it tells of the
// selection it takes on arrival; a screen reader then says its name, its role and its value
// once. Qt's line edit tells of the selection it makes in its focus-in handler, before the
// focus itself is told, and a screen reader hears the value twice. While an object of this
// class lives, round a field's focus-in or focus-out handler, what the field tells of its
// selection and caret is not sent on: the focus, told next, gives the selection as it is. Every
// other event goes on as it comes. It stands as Qt's update handler for that time, the one
// public way to see the events before the bridge sends them.
class FocusSelectionHold {
  public:
    explicit FocusSelectionHold(QObject* field);
    ~FocusSelectionHold();
    FocusSelectionHold(const FocusSelectionHold&) = delete;
    FocusSelectionHold& operator=(const FocusSelectionHold&) = delete;

  private:
    static void pass(QAccessibleEvent* event);

    static inline QObject* held_ = nullptr;
    static inline QAccessible::UpdateHandler previous_ = nullptr;
    QObject* outerHeld_;
};
