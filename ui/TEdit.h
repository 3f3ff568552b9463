#pragma once

#include <QLineEdit>

// A single-line field with no length limit. Entered from the keyboard, or by the window's
// first activation, it selects its whole text, so typing replaces it; a mouse click places
// the caret instead. Holding a great many characters, it keeps its caret from blinking.
class TEdit : public QLineEdit {
    Q_OBJECT

  public:
    explicit TEdit(QWidget* parent = nullptr);

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // A field of a great many characters shows a steady caret while it has the focus.
    void holdCaretForLongText();

    // The focus left with the whole window (another window or a popup became active, or the
    // window was disabled under a modal box), so its return is no entry and keeps the
    // selection as it was.
    bool leftWithWindow_ = false;
};
