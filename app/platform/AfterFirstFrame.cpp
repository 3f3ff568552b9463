#include "AfterFirstFrame.h"

#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

// Watches the widget until it is shown, which gives it its native window, and then that
// window until it is exposed; Qt paints and flushes an exposed window before the next
// posted event is handled.
class FirstFrameWatch : public QObject {
  public:
    FirstFrameWatch(QWidget* window, std::function<void()> then)
        : QObject(window), widget_(window), then_(std::move(then)) {
        widget_->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget_ && event->type() == QEvent::Show && !window_) {
            window_ = widget_->windowHandle();
            if (window_)
                window_->installEventFilter(this);
        } else if (watched == window_ && event->type() == QEvent::Expose && window_->isExposed()) {
            widget_->removeEventFilter(this);
            window_->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [this] {
                    then_();
                    deleteLater();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

  private:
    QWidget* widget_;
    QPointer<QWindow> window_;
    std::function<void()> then_;
};

} // namespace

void AfterFirstFrame(QWidget* window, std::function<void()> then) {
    new FirstFrameWatch(window, std::move(then));
}
