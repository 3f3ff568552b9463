/*
 * Registers the event type on first use, then returns the same one.
 */
#include "ClickNotification.h"

QEvent::Type ClickNotification::eventType() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}
