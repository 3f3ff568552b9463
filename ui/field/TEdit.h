#pragma once

#include "LongFieldText.h"

#include <QClipboard>
#include <QWidget>

#include <optional>

class QAccessibleEvent;
class QLineEdit;

// A single-line field with no length limit. Entered from the keyboard, or by the window's
// first activation, it selects its whole text, so typing replaces it; a mouse click places
// the caret instead. Holding a great many characters, it keeps its caret from blinking.
//
// Qt's line edit lays out and measures its whole text at every change and every paint, which
// takes seconds for millions of characters. A field that long keeps its whole text in a
// LongFieldText and gives the line edit only a window of it round the caret. So the field is
// not a line edit: it holds one, private, that draws it and edits the window, so that no
// pointer to the field reaches the window's text. The field is the control that has the focus
// and that assistive technology knows; it hands its keys, its focus, the mouse and an input
// method's text to the line edit, whose focus proxy it is, and tells assistive technology of
// the line edit's edits, caret and selection in its own name, in the whole text's positions.
// The field's text, selection and caret are reached through the functions below, at any
// length; its text property is the whole text. A text set through the line edit's setText,
// by code that digs the line edit out, is taken as the field's whole text; its undo history
// ends where the window last moved. A paste, from the keys, the menu or the middle button,
// goes into the whole text, past the line edit; so does text dropped into the field, an input
// method's finished text and an edit of assistive technology.
//
// The field's text, selection and focus are in TEdit.cpp; the long text's window in
// TEditWindow.cpp; the keys in TEditKeys.cpp; the clipboard, the context menu and text that
// comes in from outside in TEditPaste.cpp.
class TEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ Text WRITE SetText USER true)

  public:
    explicit TEdit(QWidget* parent = nullptr);

    QString Text() const;
    void SetText(const QString& text);
    QString SelText() const;
    // The start of the selection, the caret where there is none; and the selection's length.
    qsizetype SelStart() const;
    qsizetype SelLength() const;
    // Places the caret, clamped to the text, with nothing selected.
    void SetSelStart(qsizetype position);
    void SelectAll();
    // The caret, at either end of the selection.
    qsizetype CaretPosition() const;
    // Selects from anchor to the caret, each clamped to the text.
    void Select(qsizetype anchor, qsizetype caret);
    // Replaces the selection, or inserts at the caret, as typing does.
    void SetSelText(const QString& text);
    // The position nearest a point of the field, and where the character at a position is
    // drawn in the field (empty for one not shown).
    qsizetype PositionAt(const QPoint& point);
    QRect CharacterRect(qsizetype position) const;
    // Whether the field takes no edit, as its line edit does not.
    bool ReadOnly() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

  private:
    friend class AccessibleEventRelay;

    // The line edit, whose text is the window of a long field's.
    QLineEdit* lineEdit() { return lineEdit_; }
    const QLineEdit* lineEdit() const { return lineEdit_; }

    // What the line edit told assistive technology, told in the field's name and the whole
    // text's positions; nothing of a window given afresh, which the field tells itself, nor
    // of the selection while the focus comes or goes.
    void relayAccessibleEvent(QAccessibleEvent* event);
    // Tells assistive technology of the caret, or of the selection there is one.
    void tellCaret();
    // Tells assistive technology that the text from `position` on changed from `removed` to
    // `inserted`.
    void tellEdit(qsizetype position, const QString& removed, const QString& inserted);
    // A mouse release on the line edit: the middle button pastes the desktop's selection.
    void lineEditMouseReleased(QMouseEvent* event);

    // A field of a great many characters shows a steady caret while it has the focus.
    void holdCaretForLongText();

    // Takes a key that the window alone would get wrong: one that reaches the text's ends,
    // or copies or replaces a selection that goes beyond the window.
    bool windowedKey(QKeyEvent* event);
    // The line edit's text became long: from now on it holds a window.
    void beginWindow();
    // Gives the line edit the window, cut afresh round the caret, and the selection in it; or,
    // the text being short again, the whole text.
    void showWindow();
    // Moves the window along when the caret nears one of its edges, or when an edit in it
    // made it long; makes the field windowed when an edit made it long.
    void followCaret();
    void followCaretLater();
    void takeLineEditText(const QString& shown);
    void takeWindowSelection();
    void replaceSelection(const QString& text);
    void copySelection() const;
    void cutSelection();
    // Pastes the clipboard, or the desktop's selection, over the selection.
    void paste(QClipboard::Mode mode = QClipboard::Clipboard);
    // The length the line edit's text would have with its selection replaced by `inserted`.
    qsizetype lengthWith(const QString& inserted) const;

    // The focus left with the whole window (another window or a popup became active, or the
    // window was disabled under a modal box), so its return is no entry and keeps the
    // selection as it was.
    bool leftWithWindow_ = false;

    // The whole text while the line edit holds a window of it.
    std::optional<LongFieldText> long_;
    // Set while the window is being given to the line edit, whose signals then tell nothing.
    bool reloading_ = false;
    bool followPending_ = false;
    // An input method's composition is shown in the line edit.
    bool composing_ = false;
    // Set while the focus comes or goes: the line edit's selection then tells nothing.
    bool focusChanging_ = false;
    QLineEdit* lineEdit_;
};
