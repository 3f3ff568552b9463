// The keys: those the line edit takes as they are, and those a long text's window alone would
// get wrong, which act on the whole text.

#include "TEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <initializer_list>

namespace {

bool matchesAny(QKeyEvent* event, std::initializer_list<QKeySequence::StandardKey> keys) {
    return std::any_of(keys.begin(), keys.end(), [event](auto key) { return event->matches(key); });
}

// Whether the key types text, as the line edit takes it.
bool typesText(QKeyEvent* event) {
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}

} // namespace

bool TEdit::windowedKey(QKeyEvent* event) {
    const qsizetype length = long_->whole().size();
    if (event->matches(QKeySequence::SelectAll)) {
        SelectAll();
    } else if (matchesAny(event, {QKeySequence::MoveToStartOfLine, QKeySequence::MoveToStartOfBlock,
                                  QKeySequence::MoveToStartOfDocument})) {
        Select(0, 0);
    } else if (matchesAny(event, {QKeySequence::MoveToEndOfLine, QKeySequence::MoveToEndOfBlock,
                                  QKeySequence::MoveToEndOfDocument})) {
        Select(length, length);
    } else if (matchesAny(event, {QKeySequence::SelectStartOfLine, QKeySequence::SelectStartOfBlock,
                                  QKeySequence::SelectStartOfDocument})) {
        Select(long_->anchor(), 0);
    } else if (matchesAny(event, {QKeySequence::SelectEndOfLine, QKeySequence::SelectEndOfBlock,
                                  QKeySequence::SelectEndOfDocument})) {
        Select(long_->anchor(), length);
    } else if (event->matches(QKeySequence::Copy)) {
        copySelection();
    } else if (event->matches(QKeySequence::Cut)) {
        cutSelection();
    } else if (event->matches(QKeySequence::DeleteEndOfLine)) {
        if (ReadOnly())
            return false;
        long_->select(long_->anchor(), length);
        replaceSelection(QString());
    } else if (long_->selectionBeyondWindow() && !ReadOnly() &&
               (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete ||
                matchesAny(event,
                           {QKeySequence::Delete, QKeySequence::Backspace,
                            QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord}))) {
        replaceSelection(QString());
    } else if (long_->selectionBeyondWindow() && !ReadOnly() && typesText(event)) {
        replaceSelection(event->text());
    } else {
        return false;
    }
    event->accept();
    return true;
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    // A key acts on the caret's surroundings: the window is first put round the caret, should
    // a click or a call have left it near an edge.
    if (long_)
        followCaret();
    // A single line has no line to move to: Up and Down move the caret as Left and Right do,
    // instead of passing to the window.
    if (event->matches(QKeySequence::Paste)) {
        // Ctrl+Shift+Insert pastes the desktop's selection, as in Qt's line edit.
        const bool selection = event->key() == Qt::Key_Insert &&
                               event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                               QGuiApplication::clipboard()->supportsSelection();
        paste(selection ? QClipboard::Selection : QClipboard::Clipboard);
        event->accept();
    } else if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        QKeyEvent caretKey(event->type(), event->key() == Qt::Key_Up ? Qt::Key_Left : Qt::Key_Right,
                           event->modifiers(), event->text(), event->isAutoRepeat(),
                           static_cast<quint16>(event->count()));
        lineEdit()->event(&caretKey);
        event->setAccepted(caretKey.isAccepted());
    } else if (!(long_ && windowedKey(event))) {
        lineEdit()->event(event);
    }
    followCaret();
}

void TEdit::keyReleaseEvent(QKeyEvent* event) {
    lineEdit()->event(event);
}
