#pragma once

#include <QFont>
#include <QList>
#include <QPalette>
#include <QRect>
#include <QWidget>

class QKeyEvent;
class QScrollArea;
class TButton;
class WindowFrame;

// A top-level window built from a form description. Its controls live on the client area,
// which scrolls when the window is smaller than they need. The window manager draws no frame
// round it (UndecoratedHint.h): the form draws its own caption bar and sizable border
// (WindowFrame.h), inside its outer frame as the description places it, so that the client
// area is the same on every desktop. The form scales its design to the screen's resolution
// (FormScaling.h) and moves the focus by the tab order. A button's click reaches the form as
// a ClickNotification, and the form runs its handler inside a try block (dispatchClick), so
// that a failure of the core is caught before it can reach Qt's event loop and reported
// through ExceptionRaised once the handler is left. The description binds each button's
// OnClick to a handler by name; as it loads, the form takes each binding over
// (TButton::TakeHandlerFrom), so that the handler is called directly, with no signal between
// its failure and the try block.
//
// The description sets the window's properties and its client area, a single widget holding
// the controls, each windowed control with a "TabOrder" property; the derived class calls
// Loaded() once its description is set up.
class TForm : public QWidget {
    Q_OBJECT
    // The outer frame, caption bar and border included, at which the window opens, kept whole
    // on the screen (FramePlacement.h).
    Q_PROPERTY(QRect FrameGeometry READ frameGeometry WRITE setFrameGeometry)
    Q_PROPERTY(Qt::WindowFlags WindowFlags READ windowFlags WRITE setWindowFlags)
    Q_PROPERTY(QPalette::ColorRole Color READ backgroundRole WRITE setColor)
    // The resolution the description was made at, and the height of the text "0" in the
    // window font there.
    Q_PROPERTY(int PixelsPerInch READ PixelsPerInch WRITE setPixelsPerInch)
    Q_PROPERTY(int TextHeight READ TextHeight WRITE setTextHeight)

  public:
    explicit TForm(QWidget* parent = nullptr);

    void setFrameGeometry(const QRect& frame);
    void setColor(QPalette::ColorRole role);
    int PixelsPerInch() const { return pixelsPerInch_; }
    void setPixelsPerInch(int pixelsPerInch);
    int TextHeight() const { return textHeight_; }
    void setTextHeight(int textHeight) { textHeight_ = textHeight; }

    // Moves the focus from `control` to the next or previous windowed control in tab order,
    // wrapping round; with tabStopsOnly, to tab stops alone.
    void SelectNext(QWidget* control, bool forward, bool tabStopsOnly);

    // The arrow keys' rule for a button or a caption that has the focus: Left and Up to the
    // previous windowed control, Right and Down to the next. Returns whether it took the key.
    static bool NavigateByArrowKey(QWidget* control, QKeyEvent* event);

    static TForm* Of(QWidget* control);

    // The widget of the description that holds the controls; null before Loaded().
    QWidget* ClientArea() const;

  signals:
    // A click handler failed; the window is as the handler left it.
    void ExceptionRaised(const QString& message);

  protected:
    void Loaded();

    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

  private:
    void fitFont();
    void collectTabOrder();
    void dispatchClick(TButton* sender);
    void fitFrame();

    QScrollArea* scroller_;
    WindowFrame* frame_;
    QRect designFrame_;
    bool framePending_ = false;
    bool activated_ = false;
    int pixelsPerInch_ = 96;
    int textHeight_ = 13;
    // The window font as the description sets it, and whether the window's font is it fitted
    // to the screen (FormScaling.h).
    QFont designFont_;
    bool fontFitted_ = false;
    bool fittingFont_ = false;
    bool loaded_ = false;
    // The windowed controls in tab order, tab stops or not.
    QList<QWidget*> tabOrder_;
};
