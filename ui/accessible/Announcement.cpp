/*
 * Presents a message to assistive technology as a notification that appears and disappears, with
 * nothing drawn on screen. Showing and withdrawing update the message and the shown flag before
 * sending the event, because the accessible interface keeps no copy and reads both from the object
 * when asked.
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
        // Mirrors TLabelAccessible, which gives the announcement as its one child, so the tree
        // agrees in both directions.
        return QAccessible::queryAccessibleInterface(announcement()->source());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? announcement()->message() : QString();
    }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !announcement()->isShown();
        return state;
    }

  private:
    Announcement* announcement() const { return static_cast<Announcement*>(object()); }
};

} // namespace

Announcement::Announcement(QWidget* source) : QObject(source) {
    InstallAccessibleInterface<Announcement, AnnouncementAccessible>();
}

QWidget* Announcement::source() const {
    // The cast holds because the constructor takes only a QWidget as parent; reparenting to
    // another kind of object would break it.
    return static_cast<QWidget*>(parent());
}

void Announcement::show(const QString& message) {
    message_ = message;
    shown_ = true;
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void Announcement::withdraw() {
    // A repeated withdrawal sends no second hide event.
    if (!shown_)
        return;
    message_.clear();
    shown_ = false;
    QAccessibleEvent hidden(this, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hidden);
}
