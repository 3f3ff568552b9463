#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

class QWidget;

// Watches a widget until it is shown, which gives it its native window, and then that
// window's exposures, each handed to exposed(), until stop().
class ExposureWatch : public QObject {
  public:
    explicit ExposureWatch(QWidget* widget);

  protected:
    // The shown window exposed; true keeps the exposure from Qt, which would paint on it.
    virtual bool exposed() = 0;
    void stop();
    QWindow* window() const { return window_; }

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* widget_;
    QPointer<QWindow> window_;
};
