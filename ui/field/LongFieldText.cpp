/*
 * Keeps a very long text beside the short stretch of it that a line edit holds, and carries the
 * caret, the anchor and edits between the two. A change to the whole text or the selection leaves
 * the window as it was, so cutWindow has to follow before the window is used again. The other way,
 * takeWindowEdit comes before takeWindowSelection, which measures the anchor against the window's
 * current text.
 */
#include "LongFieldText.h"

#include <algorithm>
#include <utility>

namespace {

// A window is far wider than the field and quick to lay out. It is cut afresh when the caret
// comes nearer than the margin to an edge with more text beyond it.
constexpr qsizetype kWindowLength = 4096;
// Has to stay below half of kWindowLength: a cut in mid-text leaves the caret about 2048 from
// either edge, and a larger margin would ask for the next cut at once.
constexpr qsizetype kWindowMargin = 1024;

} // namespace

// The window is empty until cutWindow is called.
LongFieldText::LongFieldText(QString whole) : whole_(std::move(whole)) {
    caret_ = anchor_ = whole_.size();
}

// shown_ copies the member, since the parameter has been moved from by then; whole_ is declared
// first and so is set first.
LongFieldText::LongFieldText(QString whole, qsizetype caret, qsizetype anchor)
    : whole_(std::move(whole)), caret_(caret), anchor_(anchor), shown_(whole_) {}

QString LongFieldText::selectedText() const {
    return whole_.sliced(std::min(anchor_, caret_), std::abs(caret_ - anchor_));
}

void LongFieldText::select(qsizetype anchor, qsizetype caret) {
    anchor_ = std::clamp<qsizetype>(anchor, 0, whole_.size());
    caret_ = std::clamp<qsizetype>(caret, 0, whole_.size());
}

// With anchor 10, caret 4 and "abc", six characters go from position 4 and both ends land on 7.
void LongFieldText::replaceSelection(const QString& text) {
    const qsizetype start = std::min(anchor_, caret_);
    whole_.replace(start, std::abs(caret_ - anchor_), text);
    caret_ = anchor_ = start + text.size();
}

bool LongFieldText::selectionBeyondWindow() const {
    return std::min(anchor_, caret_) < offset_ ||
           std::max(anchor_, caret_) > offset_ + shown_.size();
}

bool LongFieldText::windowWantsCutting() const {
    const qsizetype caret = caret_ - offset_;
    const bool nearStart = offset_ > 0 && caret < kWindowMargin;
    const bool nearEnd =
        offset_ + shown_.size() < whole_.size() && shown_.size() - caret < kWindowMargin;
    // Typing lengthens the window without a cut, so past 8192 it is cut back wherever the caret
    // is.
    return nearStart || nearEnd || shown_.size() > 2 * kWindowLength;
}

void LongFieldText::cutWindow() {
    const qsizetype length = whole_.size();
    // Past this check the text is longer than a window, which keeps the clamp's upper bound from
    // going negative. Of 200,000 characters with the caret at 150,000, the window is 147,952 to
    // 152,048.
    if (length < kWindowedLength) {
        offset_ = 0;
        shown_ = whole_;
        return;
    }
    // The caret in the middle.
    offset_ = std::clamp<qsizetype>(caret_ - kWindowLength / 2, 0, length - kWindowLength);
    qsizetype windowEnd = std::min(length, offset_ + kWindowLength);
    // An edge inside a surrogate pair moves outward, so the window can be up to two units longer
    // than kWindowLength.
    if (offset_ > 0 && whole_.at(offset_).isLowSurrogate())
        --offset_;
    if (windowEnd < length && whole_.at(windowEnd).isLowSurrogate())
        ++windowEnd;
    shown_ = whole_.sliced(offset_, windowEnd - offset_);
}

void LongFieldText::takeWindowEdit(const QString& shown) {
    // What the edit changed: all between the part the window kept at its start and the part
    // it kept at its end.
    const qsizetype kept = std::min(shown.size(), shown_.size());
    qsizetype head = 0;
    while (head < kept && shown.at(head) == shown_.at(head))
        ++head;
    qsizetype tail = 0;
    // Bounded by what the head left over, so that no character counts as kept twice: "aa" becoming
    // "aaa" gives head 2, tail 0 and one "a" inserted at 2.
    while (tail < kept - head &&
           shown.at(shown.size() - 1 - tail) == shown_.at(shown_.size() - 1 - tail))
        ++tail;
    whole_.replace(offset_ + head, shown_.size() - head - tail, shown.constData() + head,
                   shown.size() - head - tail);
    shown_ = shown;
}

void LongFieldText::takeWindowSelection(qsizetype cursor, qsizetype selectionStart,
                                        qsizetype selectionEnd) {
    caret_ = offset_ + cursor;
    // A negative start means that nothing is selected.
    if (selectionStart < 0) {
        anchor_ = caret_;
        return;
    }
    const qsizetype anchor = cursor == selectionStart ? selectionEnd : selectionStart;
    // With all of 200,000 characters selected from 0 and the window starting at 195,904, the line
    // edit reports its anchor at 0; the real anchor stays at 0 instead of becoming 195,904.
    const bool beyondStart = anchor == 0 && anchor_ < offset_;
    const bool beyondEnd = anchor == shown_.size() && anchor_ > offset_ + shown_.size();
    if (!beyondStart && !beyondEnd)
        anchor_ = offset_ + anchor;
}

int LongFieldText::inWindow(qsizetype position) const {
    return static_cast<int>(std::clamp<qsizetype>(position - offset_, 0, shown_.size()));
}
