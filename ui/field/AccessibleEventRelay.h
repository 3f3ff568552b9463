#pragma once

#include <QAccessible>

// Qt's update handler, from the first field on: an event of a field's own line edit goes to
// the field, which tells assistive technology of it in its own name, and every other event
// on to Qt's bridge as it comes. The line edit is no control of the window's accessibility
// tree: a screen reader knows the field, which has the focus. Qt's update handler is the one
// public way to see an event before the bridge sends it.
class AccessibleEventRelay {
  public:
    static void install();

  private:
    static void pass(QAccessibleEvent* event);

    static inline QAccessible::UpdateHandler previous_ = nullptr;
};
