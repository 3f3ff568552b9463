#pragma once

#include <QLineEdit>

// A single-line field with no length limit. Entered from the keyboard, or by the window's
// first activation, it selects its whole text, so typing replaces it; a mouse click places
// the caret instead. Holding a great many characters, it keeps its caret from blinking.
//
// Qt's line edit lays out and measures its whole text at every change and every paint, which
// takes seconds for millions of characters. A field that long holds its whole text itself and
// gives the line edit only a window of it round the caret, moved along as the caret nears its
// edges. The functions below stand for the line edit's own and work on the whole text and
// the whole selection at any length; below that length they are the line edit's. What reads
// the line edit past them (assistive technology, a drag, the X11 selection) meets the
// window, and its undo history ends where the window last moved.
class TEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

  public:
    explicit TEdit(QWidget* parent = nullptr);

    QString text() const;
    QString selectedText() const;
    bool hasSelectedText() const;
    // The selection's first position and the one after it; -1 for both without a selection.
    int selectionStart() const;
    int selectionEnd() const;
    int cursorPosition() const;
    void setCursorPosition(int position);
    // Selects `length` characters from `start`, backwards for a negative length; the caret
    // ends at start + length.
    void setSelection(int start, int length);
    void home(bool mark);
    void end(bool mark);
    void backspace();
    void del();
    // The position nearest a point of the field, and where the character at a position is
    // drawn in the field (empty for one not shown).
    int cursorPositionAt(const QPoint& point);
    QRect characterRect(int position) const;

  public slots:
    void setText(const QString& text);
    void clear();
    void selectAll();
    // Replaces the selection, or inserts at the caret.
    void insert(const QString& text);
    void copy() const;
    void cut();
    void paste();

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    // A field of a great many characters shows a steady caret while it has the focus.
    void holdCaretForLongText();

    // Takes a key that the window alone would get wrong: one that reaches the text's ends,
    // or copies, pastes, or replaces a selection that goes beyond the window.
    bool windowedKey(QKeyEvent* event);
    // The line edit's text became long: from now on it holds a window.
    void beginWindow();
    // Cuts the window round the caret afresh from the whole text and shows the selection in
    // it, or, the text being short again, gives the line edit the whole text.
    void reloadWindow();
    // Gives the line edit its selection, from `anchor` to the caret, in its own positions.
    void showSelection(qsizetype anchor, qsizetype caret);
    // Moves the window along when the caret nears one of its edges, or when an edit in it
    // made it long; makes the field windowed when an edit made it long.
    void followCaret();
    void followCaretLater();
    // Carries an edit made in the window over to the whole text.
    void takeWindowEdit(const QString& shown);
    // Reads the caret and the selection's anchor back from the window.
    void takeWindowSelection();
    void replaceSelection(const QString& text);
    bool selectionBeyondWindow() const;

    // The focus left with the whole window (another window or a popup became active, or the
    // window was disabled under a modal box), so its return is no entry and keeps the
    // selection as it was.
    bool leftWithWindow_ = false;

    // Whether the line edit holds a window rather than the whole text; the rest is used
    // only then.
    bool windowed_ = false;
    QString whole_;
    // The window: its start in the whole text, and its text as last given to or read from
    // the line edit.
    qsizetype offset_ = 0;
    QString shown_;
    // The caret and the selection's other end, in the whole text.
    qsizetype caret_ = 0;
    qsizetype anchor_ = 0;
    // Set while the window is being given to the line edit, whose signals then tell nothing.
    bool reloading_ = false;
    bool followPending_ = false;
};
