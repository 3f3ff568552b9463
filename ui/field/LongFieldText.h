#pragma once

#include <QString>

// The whole text of a field too long for its line edit, with the caret and the selection's
// other end, and the window of it that the line edit holds: a few thousand characters round
// the caret, cut afresh when the caret nears an edge with more text beyond it. Positions are
// in the whole text unless they say otherwise; the window's edges never fall between the two
// halves of a character outside the basic plane.
class LongFieldText {
  public:
    // From this length a field holds a window of its text.
    static constexpr qsizetype kWindowedLength = 100'000;

    // The whole text, the caret after its last character.
    explicit LongFieldText(QString whole);
    // The line edit's text, grown long by an edit, with its caret and selection; the window
    // is that whole text until it is first cut.
    LongFieldText(QString whole, qsizetype caret, qsizetype anchor);

    const QString& whole() const { return whole_; }
    qsizetype caret() const { return caret_; }
    qsizetype anchor() const { return anchor_; }
    bool hasSelection() const { return anchor_ != caret_; }
    QString selectedText() const;

    // Sets the selection from anchor to the caret, each clamped to the text.
    void select(qsizetype anchor, qsizetype caret);
    // Replaces the selection, or inserts at the caret, leaving the caret after the new text.
    void replaceSelection(const QString& text);

    // The window as the line edit is to hold it, and the caret and the anchor in it; an end of
    // the selection beyond the window stands at the window's edge.
    const QString& window() const { return shown_; }
    qsizetype windowStart() const { return offset_; }
    int caretInWindow() const { return inWindow(caret_); }
    int anchorInWindow() const { return inWindow(anchor_); }
    // Whether the selection reaches beyond the window, where the line edit cannot act on it.
    bool selectionBeyondWindow() const;
    // Whether the caret is near enough to an edge of the window, or an edit in it made it long
    // enough, that it wants cutting afresh.
    bool windowWantsCutting() const;
    // Cuts the window round the caret, the caret in its middle.
    void cutWindow();

    // Carries an edit of the line edit's text, the window, over to the whole text.
    void takeWindowEdit(const QString& shown);
    // Takes the caret and the selection back from the line edit, in its positions; an anchor
    // the window shows at its edge stands for one beyond it.
    void takeWindowSelection(qsizetype cursor, qsizetype selectionStart, qsizetype selectionEnd);

  private:
    int inWindow(qsizetype position) const;

    QString whole_;
    qsizetype caret_ = 0;
    qsizetype anchor_ = 0;
    // The window: its start in the whole text, and its text as last given to or read from the
    // line edit.
    qsizetype offset_ = 0;
    QString shown_;
};
