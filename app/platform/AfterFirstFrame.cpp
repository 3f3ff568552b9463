#include "AfterFirstFrame.h"

#include "ExposureWatch.h"

namespace {

// Qt paints and flushes an exposed window before the next posted event is handled.
class FirstFrameWatch : public ExposureWatch {
  public:
    FirstFrameWatch(QWidget* window, std::function<void()> then)
        : ExposureWatch(window), then_(std::move(then)) {}

  protected:
    bool exposed() override {
        stop();
        QMetaObject::invokeMethod(
            this,
            [this] {
                then_();
                deleteLater();
            },
            Qt::QueuedConnection);
        return false;
    }

  private:
    std::function<void()> then_;
};

} // namespace

void AfterFirstFrame(QWidget* window, std::function<void()> then) {
    new FirstFrameWatch(window, std::move(then));
}
