#pragma once

#include <QPushButton>

// A push button. Enter or Space presses it while it has the focus, and no button is ever a
// default or cancel button. The arrow keys move the focus through every windowed control of
// the window. A click is reported to the window, which runs the handler bound to OnClick.
class TButton : public QPushButton {
    Q_OBJECT

  public:
    explicit TButton(QWidget* parent = nullptr);

    // Runs the handler bound to OnClick; its failures pass out to the caller.
    void Click();

  signals:
    void OnClick();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void notifyWindow();
};
