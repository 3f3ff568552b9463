/*
 * Makes a message reachable by screen readers through an object that is not a widget. The
 * constructor installs the factory that wraps it in an accessible interface; show() then stores
 * the text and raises an event, upon which the interface can be asked for its name, the message.
 */
#include "Announcement.h"

#include "AccessibleFactory.h"

#include <QAccessibleObject>
#include <QWidget>

namespace {

class AnnouncementAccessible : public QAccessibleObject {
  public:
    explicit AnnouncementAccessible(Announcement* announcement) : QAccessibleObject(announcement) {}

    QAccessibleInterface* parent() const override {
        // The link goes one way: the notification names its source as parent.
        return QAccessible::queryAccessibleInterface(announcement()->source());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? announcement()->message() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return QAccessible::State(); }

  private:
    Announcement* announcement() const { return static_cast<Announcement*>(object()); }
};

} // namespace

Announcement::Announcement(QWidget* source) : QObject(source) {
    InstallAccessibleInterface<Announcement, AnnouncementAccessible>();
}

QWidget* Announcement::source() const {
    // The cast holds as long as the parent stays the widget given to the constructor.
    return static_cast<QWidget*>(parent());
}

void Announcement::show(const QString& message) {
    // Stored before the event, since a reader may ask for the name while handling it.
    message_ = message;
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
