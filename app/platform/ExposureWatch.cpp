/*
 * Follows a widget's Show event to its native window, then passes that window's exposures to the
 * subclass.
 */
#include "ExposureWatch.h"

#include <QEvent>
#include <QWidget>

ExposureWatch::ExposureWatch(QWidget* widget) : QObject(widget), widget_(widget) {
    widget_->installEventFilter(this);
}

void ExposureWatch::stop() {
    widget_->removeEventFilter(this);
    if (window_)
        window_->removeEventFilter(this);
}

bool ExposureWatch::eventFilter(QObject* watched, QEvent* event) {
    // A later Show finds window_ set and installs no second filter.
    if (watched == widget_ && event->type() == QEvent::Show && !window_) {
        window_ = widget_->windowHandle();
        if (window_)
            window_->installEventFilter(this);
        return false;
    }
    if (watched == window_ && event->type() == QEvent::Expose && window_->isExposed())
        return exposed();
    return false;
}
