#include "TEdit.h"

#include "AccessibleFactory.h"
#include "TEditAccessible.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <limits>
#include <utility>

namespace {

// Each paint of a line edit measures the whole text it holds; from this length the caret
// stands still, so that an idle field is not repainted at every blink.
constexpr qsizetype kSteadyCaretLength = 100'000;

bool matchesAny(QKeyEvent* event, std::initializer_list<QKeySequence::StandardKey> keys) {
    return std::any_of(keys.begin(), keys.end(), [event](auto key) { return event->matches(key); });
}

// Whether the key types text, as the line edit takes it.
bool typesText(QKeyEvent* event) {
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}

bool withWindow(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    InstallAccessibleInterface<TEdit, TEditAccessible>();
    setMaxLength(std::numeric_limits<int>::max());
    // The whole text follows an edit before anything else hears of it.
    connect(this, &QLineEdit::textChanged, this, &TEdit::takeLineEditText);
    connect(this, &QLineEdit::textChanged, this, &TEdit::holdCaretForLongText);
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] {
        if (long_ && !reloading_) {
            takeWindowSelection();
            followCaretLater();
        }
    });
    connect(this, &QLineEdit::selectionChanged, this, [this] {
        if (long_ && !reloading_)
            takeWindowSelection();
    });
}

QString TEdit::Text() const {
    return long_ ? long_->whole() : lineEdit()->text();
}

void TEdit::SetText(const QString& text) {
    if (text.size() < LongFieldText::kWindowedLength) {
        long_.reset();
        return setText(text);
    }
    // As the line edit does: the caret after the last character.
    long_.emplace(text);
    showWindow();
}

QString TEdit::SelText() const {
    return long_ ? long_->selectedText() : lineEdit()->selectedText();
}

qsizetype TEdit::SelStart() const {
    if (long_)
        return std::min(long_->anchor(), long_->caret());
    return lineEdit()->hasSelectedText() ? lineEdit()->selectionStart()
                                         : lineEdit()->cursorPosition();
}

qsizetype TEdit::SelLength() const {
    return long_ ? std::abs(long_->caret() - long_->anchor()) : lineEdit()->selectionLength();
}

void TEdit::SetSelStart(qsizetype position) {
    Select(position, position);
}

void TEdit::SelectAll() {
    if (!long_)
        return lineEdit()->selectAll();
    Select(0, long_->whole().size());
}

qsizetype TEdit::CaretPosition() const {
    return long_ ? long_->caret() : lineEdit()->cursorPosition();
}

void TEdit::SetSelText(const QString& text) {
    if (!long_ && lengthWith(text) < LongFieldText::kWindowedLength)
        return insert(text);
    if (!long_)
        beginWindow();
    replaceSelection(text);
}

qsizetype TEdit::PositionAt(const QPoint& point) {
    const qsizetype shown = lineEdit()->cursorPositionAt(point);
    return long_ ? long_->windowStart() + shown : shown;
}

QRect TEdit::CharacterRect(qsizetype position) const {
    const QString shown = lineEdit()->text();
    const qsizetype at = long_ ? position - long_->windowStart() : position;
    if (at < 0 || at >= shown.size())
        return QRect();
    // The line edit tells where it draws its caret, 5 pixels into the rectangle it gives;
    // the character lies as far from there as the text between them is wide.
    const QRect caret = cursorRect();
    const QFontMetrics metrics = fontMetrics();
    const int caretAt = lineEdit()->cursorPosition();
    const int x = caret.left() + 5 + metrics.horizontalAdvance(shown.first(at)) -
                  metrics.horizontalAdvance(shown.first(caretAt));
    return QRect(x, caret.top(), metrics.horizontalAdvance(shown.sliced(at, 1)), metrics.height());
}

void TEdit::Select(qsizetype anchor, qsizetype caret) {
    const qsizetype length = Text().size();
    anchor = std::clamp<qsizetype>(anchor, 0, length);
    caret = std::clamp<qsizetype>(caret, 0, length);
    if (long_) {
        long_->select(anchor, caret);
        return showWindow();
    }
    if (anchor == caret)
        lineEdit()->setCursorPosition(static_cast<int>(caret));
    else
        lineEdit()->setSelection(static_cast<int>(anchor), static_cast<int>(caret - anchor));
}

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
        setText(whole.whole());
        Select(whole.anchor(), whole.caret());
    } else {
        long_->cutWindow();
        setText(long_->window());
        const int anchor = long_->anchorInWindow();
        const int caret = long_->caretInWindow();
        if (anchor == caret)
            lineEdit()->setCursorPosition(caret);
        else
            lineEdit()->setSelection(anchor, caret - anchor);
    }
    reloading_ = false;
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
    if (long_ && !isUndoAvailable() && !isRedoAvailable()) {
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
    long_->replaceSelection(text);
    showWindow();
}

void TEdit::copySelection() const {
    if (!long_)
        return copy();
    if (long_->hasSelection())
        QGuiApplication::clipboard()->setText(long_->selectedText());
}

void TEdit::cutSelection() {
    if (!long_)
        return cut();
    if (isReadOnly() || !long_->hasSelection())
        return;
    copySelection();
    replaceSelection(QString());
}

qsizetype TEdit::lengthWith(const QString& inserted) const {
    return lineEdit()->text().size() - lineEdit()->selectedText().size() + inserted.size();
}

void TEdit::paste(QClipboard::Mode mode) {
    if (isReadOnly())
        return;
    const QString pasted = QGuiApplication::clipboard()->text(mode);
    if (!long_ && lengthWith(pasted) < LongFieldText::kWindowedLength) {
        if (mode == QClipboard::Clipboard)
            return QLineEdit::paste();
        return insert(pasted);
    }
    // Not through the line edit, which would lay out the whole text and keep an undo step
    // for every character of it.
    if (!long_)
        beginWindow();
    replaceSelection(pasted);
}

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
        if (isReadOnly())
            return false;
        long_->select(long_->anchor(), length);
        replaceSelection(QString());
    } else if (long_->selectionBeyondWindow() && !isReadOnly() &&
               (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete ||
                matchesAny(event,
                           {QKeySequence::Delete, QKeySequence::Backspace,
                            QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord}))) {
        replaceSelection(QString());
    } else if (long_->selectionBeyondWindow() && !isReadOnly() && typesText(event)) {
        replaceSelection(event->text());
    } else {
        return false;
    }
    event->accept();
    return true;
}

void TEdit::holdCaretForLongText() {
    // The desktop's flash time while a long field holds the caret; only the field with the
    // focus shows a caret, so holding it for the application touches no other.
    static int desktopFlashTime = -1;
    const bool steady = hasFocus() && Text().size() >= kSteadyCaretLength;
    if (steady && desktopFlashTime < 0) {
        desktopFlashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
    } else if (!steady && desktopFlashTime >= 0) {
        QApplication::setCursorFlashTime(desktopFlashTime);
        desktopFlashTime = -1;
    }
}

void TEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // A mouse click that brings the focus places the caret where it falls right after this,
    // whatever was selected.
    if (!(withWindow(event->reason()) && leftWithWindow_))
        SelectAll();
    holdCaretForLongText();
}

void TEdit::focusOutEvent(QFocusEvent* event) {
    // A field disabled while it has the focus, as the window under an error box is, loses
    // the focus as when the window is left: it keeps its selection.
    if (!isEnabled() && !withWindow(event->reason())) {
        QFocusEvent leftWithWindow(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        focusOutEvent(&leftWithWindow);
        return;
    }
    leftWithWindow_ = withWindow(event->reason());
    QLineEdit::focusOutEvent(event);
    holdCaretForLongText();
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
        QLineEdit::keyPressEvent(&caretKey);
        event->setAccepted(caretKey.isAccepted());
    } else if (!(long_ && windowedKey(event))) {
        QLineEdit::keyPressEvent(event);
    }
    followCaret();
}

void TEdit::contextMenuEvent(QContextMenuEvent* event) {
    // The standard menu, its entries that act on the selection or the whole text of a long
    // field given the whole text's, and its paste the field's own at any length. Qt ties them
    // to its own line control; they are known by their texts, Qt's own in the same
    // translation.
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    struct Entry {
        const char* text;
        std::function<void()> act;
        bool shortToo;
    };
    const Entry entries[] = {
        {"Cu&t", [this] { cutSelection(); }, false},
        {"&Copy", [this] { copySelection(); }, false},
        {"&Paste", [this] { paste(); }, true},
        {"Delete", [this] { replaceSelection(QString()); }, false},
        {"Select All", [this] { SelectAll(); }, false},
    };
    for (QAction* action : menu->actions()) {
        const QString shown = action->text().section(u'\t', 0, 0);
        for (const Entry& entry : entries) {
            if (shown != QLineEdit::tr(entry.text) || !(long_ || entry.shortToo))
                continue;
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, entry.act);
        }
    }
    menu->popup(event->globalPos());
}

void TEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the desktop's selection where its press placed the caret.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection()) {
        deselect();
        paste(QClipboard::Selection);
        event->accept();
    } else {
        QLineEdit::mouseReleaseEvent(event);
    }
    followCaret();
}
