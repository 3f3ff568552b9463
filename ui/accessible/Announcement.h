#pragma once

#include <QObject>
#include <QString>

class QWidget;

// A message for assistive technology alone, which a screen reader speaks wherever the focus
// is: to it, a notification, the one child of its control, that becomes showing with each
// message given, and hides, holding none, once the message no longer holds. It draws nothing
// and takes no focus.
class Announcement : public QObject {
    Q_OBJECT

  public:
    explicit Announcement(QWidget* source);

    void show(const QString& message);
    void withdraw();

    QWidget* source() const;
    const QString& message() const { return message_; }
    bool isShown() const { return shown_; }

  private:
    QString message_;
    bool shown_ = false;
};
