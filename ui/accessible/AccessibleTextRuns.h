#pragma once

#include <QString>

// What the controls' text interfaces answer alike, over the whole of a control's text.

// The characters from `startOffset` up to `endOffset`; an end past the text, or negative,
// stands for the text's end, and an empty or reversed range gives nothing.
inline QString TextBetween(const QString& whole, int startOffset, int endOffset) {
    if (endOffset < 0 || endOffset > whole.size())
        endOffset = static_cast<int>(whole.size());
    return startOffset < 0 || startOffset >= endOffset
               ? QString()
               : whole.sliced(startOffset, endOffset - startOffset);
}

// One font and colour for the whole text: one run over all `count` characters, with nothing
// that sets it apart; an offset outside the text lies in no run.
inline QString WholeTextRun(int offset, int count, int* startOffset, int* endOffset) {
    const bool inside = offset >= 0 && offset <= count;
    *startOffset = inside ? 0 : -1;
    *endOffset = inside ? count : -1;
    return QString();
}
