// The long text's window: how the line edit comes to hold a window of a long text, is given
// it afresh round the caret, and hands its edits back to the whole text.

#include "TEdit.h"

#include <QGuiApplication>
#include <QLineEdit>

#include <algorithm>
#include <utility>

void TEdit::beginWindow() {
    const qsizetype caret = lineEdit()->cursorPosition();
    qsizetype anchor = caret;
    if (lineEdit()->hasSelectedText()) {
        const qsizetype start = lineEdit()->selectionStart();
        anchor = caret == start ? lineEdit()->selectionEnd() : start;
    }
    long_.emplace(lineEdit()->text(), caret, anchor);
}

void TEdit::showWindow() {
    reloading_ = true;
    if (long_->whole().size() < LongFieldText::kWindowedLength) {
        const LongFieldText whole = *std::exchange(long_, std::nullopt);
        lineEdit()->setText(whole.whole());
        Select(whole.anchor(), whole.caret());
    } else {
        long_->cutWindow();
        lineEdit()->setText(long_->window());
        const int anchor = long_->anchorInWindow();
        const int caret = long_->caretInWindow();
        if (anchor == caret)
            lineEdit()->setCursorPosition(caret);
        else
            lineEdit()->setSelection(anchor, caret - anchor);
    }
    reloading_ = false;
    tellCaret();
}

void TEdit::followCaret() {
    if (!long_) {
        if (lineEdit()->text().size() >= LongFieldText::kWindowedLength) {
            beginWindow();
            showWindow();
        }
        return;
    }
    if (long_->windowWantsCutting() || long_->whole().size() < LongFieldText::kWindowedLength)
        showWindow();
}

void TEdit::followCaretLater() {
    // Not in the middle of the line edit's own handling of an event, nor while the mouse
    // drags a selection: a new window would end the drag.
    if (followPending_)
        return;
    followPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            followPending_ = false;
            if (QGuiApplication::mouseButtons() == Qt::NoButton)
                followCaret();
        },
        Qt::QueuedConnection);
}

void TEdit::takeLineEditText(const QString& shown) {
    if (reloading_)
        return;
    if (long_ && !lineEdit()->isUndoAvailable() && !lineEdit()->isRedoAvailable()) {
        // Set through the line edit's setText, which alone leaves it no history: that text is
        // the field's whole text now, and a long one holds a window from the next turn on.
        long_.reset();
    }
    if (!long_) {
        if (shown.size() >= LongFieldText::kWindowedLength)
            followCaretLater();
        return;
    }
    long_->takeWindowEdit(shown);
    takeWindowSelection();
    followCaretLater();
}

void TEdit::takeWindowSelection() {
    long_->takeWindowSelection(lineEdit()->cursorPosition(),
                               lineEdit()->hasSelectedText() ? lineEdit()->selectionStart() : -1,
                               lineEdit()->selectionEnd());
}

void TEdit::replaceSelection(const QString& text) {
    const qsizetype start = std::min(long_->anchor(), long_->caret());
    const QString removed = long_->selectedText();
    long_->replaceSelection(text);
    showWindow();
    tellEdit(start, removed, text);
}

qsizetype TEdit::lengthWith(const QString& inserted) const {
    return lineEdit()->text().size() - lineEdit()->selectedText().size() + inserted.size();
}
