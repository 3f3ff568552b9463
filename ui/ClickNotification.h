#pragma once

#include <QEvent>

class TButton;

// A button's report to its window that it was clicked. The window's event dispatch runs the
// bound handler, so a failure of the handler is caught there and never unwinds through Qt.
class ClickNotification : public QEvent {
  public:
    static QEvent::Type EventType();

    explicit ClickNotification(TButton* sender) : QEvent(EventType()), sender_(sender) {}
    TButton* Sender() const { return sender_; }

  private:
    TButton* sender_;
};
