#pragma once

#include <QDBusMessage>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// Qt asks the session once, as it starts (or as the accessibility bus appears), whether
// assistive technology is wanted, and joins the accessibility bus only then. A screen reader
// started later says so in the bus's status (org.a11y.Status: IsEnabled, ScreenReaderEnabled)
// on the session bus; this watch hears it and has Qt ask again, as it would had the bus just
// appeared, so that the program joins then (and leaves when both are turned off). It reads
// the status once itself as it begins, for a change made before it. Qt 6.4 leaves its bridge
// off where the bus was launched at log-in; the watch turns it on there.
class ScreenReaderWatch : public QObject {
    Q_OBJECT

  public:
    explicit ScreenReaderWatch(QObject* parent);

  private slots:
    void statusChanged(const QString& interface, const QVariantMap& changed,
                       const QStringList& invalidated);
    void statusRead(const QDBusMessage& reply);

  private:
    void askQtAgain();
    void joinAsQtWould();
};
