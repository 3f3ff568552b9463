#pragma once

#include <QMetaMethod>
#include <QPushButton>

// A push button. Enter or Space presses it while it has the focus, and no button is ever a
// default or cancel button. The arrow keys move the focus through every windowed control of
// the window. A click is reported to the window, which runs the handler bound to OnClick.
class TButton : public QPushButton {
    Q_OBJECT

  public:
    explicit TButton(QWidget* parent = nullptr);

    // Takes the handler that a description connected to OnClick, by name, on `form` as the
    // one Click() runs, and the connection away; a button without one runs nothing.
    void TakeHandlerFrom(QObject* form);

    // Runs the bound handler, called directly rather than through a signal: Qt passes no
    // exception through its signal machinery, and the handler's failures pass out to the
    // caller.
    void Click();

  signals:
    // What a description binds the handler to; never emitted, as Click() calls the handler.
    void OnClick();

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void notifyWindow();

    QObject* form_ = nullptr;
    QMetaMethod handler_;
};
