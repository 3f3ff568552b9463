#pragma once

#include <QObject>
#include <QString>

class QWidget;

// A message for assistive technology alone, which a screen reader speaks wherever the focus
// is: to it, a notification from a control that becomes showing each time a message is
// given. It draws nothing, takes no focus and is no child of the control, so the window and
// its tree of controls stay as they are.
class Announcement : public QObject {
    Q_OBJECT

  public:
    explicit Announcement(QWidget* source);

    void show(const QString& message);

    QWidget* source() const;
    const QString& message() const { return message_; }

  private:
    QString message_;
};
