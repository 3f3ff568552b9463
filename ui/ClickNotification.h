#pragma once

#include <QEvent>

class TButton;

// A button's report to its window that it was clicked. The window's event dispatch runs the
// bound handler, so a failure of the handler is caught there and never unwinds through Qt.
class ClickNotification : public QEvent {
  public:
    static QEvent::Type eventType();

    explicit ClickNotification(TButton* sender) : QEvent(eventType()), sender_(sender) {}
    TButton* sender() const { return sender_; }

  private:
    TButton* sender_;
};
