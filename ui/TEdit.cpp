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
// From this length the line edit holds a window of the text, of this many characters, moved
// when the caret comes nearer than the margin to an edge with more text beyond it. A window
// is far wider than the field and quick to lay out.
constexpr qsizetype kWindowedLength = 100'000;
constexpr qsizetype kWindowLength = 4096;
constexpr qsizetype kWindowMargin = 1024;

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
    connect(this, &QLineEdit::textChanged, this, &TEdit::takeWindowEdit);
    connect(this, &QLineEdit::textChanged, this, &TEdit::holdCaretForLongText);
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] {
        if (windowed_ && !reloading_) {
            takeWindowSelection();
            followCaretLater();
        }
    });
    connect(this, &QLineEdit::selectionChanged, this, [this] {
        if (windowed_ && !reloading_)
            takeWindowSelection();
    });
}

QString TEdit::text() const {
    return windowed_ ? whole_ : QLineEdit::text();
}

QString TEdit::selectedText() const {
    if (!windowed_)
        return QLineEdit::selectedText();
    return whole_.sliced(std::min(anchor_, caret_), std::abs(caret_ - anchor_));
}

bool TEdit::hasSelectedText() const {
    return windowed_ ? anchor_ != caret_ : QLineEdit::hasSelectedText();
}

int TEdit::selectionStart() const {
    if (!windowed_)
        return QLineEdit::selectionStart();
    return anchor_ == caret_ ? -1 : static_cast<int>(std::min(anchor_, caret_));
}

int TEdit::selectionEnd() const {
    if (!windowed_)
        return QLineEdit::selectionEnd();
    return anchor_ == caret_ ? -1 : static_cast<int>(std::max(anchor_, caret_));
}

int TEdit::cursorPosition() const {
    return windowed_ ? static_cast<int>(caret_) : QLineEdit::cursorPosition();
}

void TEdit::setCursorPosition(int position) {
    if (!windowed_)
        return QLineEdit::setCursorPosition(position);
    caret_ = anchor_ = std::clamp<qsizetype>(position, 0, whole_.size());
    reloadWindow();
}

void TEdit::setSelection(int start, int length) {
    if (!windowed_)
        return QLineEdit::setSelection(start, length);
    if (start < 0 || start > whole_.size())
        return;
    anchor_ = start;
    caret_ = std::clamp<qsizetype>(qsizetype(start) + length, 0, whole_.size());
    reloadWindow();
}

void TEdit::home(bool mark) {
    if (!windowed_)
        return QLineEdit::home(mark);
    caret_ = 0;
    if (!mark)
        anchor_ = caret_;
    reloadWindow();
}

void TEdit::end(bool mark) {
    if (!windowed_)
        return QLineEdit::end(mark);
    caret_ = whole_.size();
    if (!mark)
        anchor_ = caret_;
    reloadWindow();
}

void TEdit::backspace() {
    // With the window round the caret, a character before it is in the window.
    followCaret();
    if (windowed_ && selectionBeyondWindow())
        return replaceSelection(QString());
    QLineEdit::backspace();
}

void TEdit::del() {
    followCaret();
    if (windowed_ && selectionBeyondWindow())
        return replaceSelection(QString());
    QLineEdit::del();
}

int TEdit::cursorPositionAt(const QPoint& point) {
    const int shown = QLineEdit::cursorPositionAt(point);
    return windowed_ ? static_cast<int>(offset_ + shown) : shown;
}

QRect TEdit::characterRect(int position) const {
    const QString shown = QLineEdit::text();
    const qsizetype at = windowed_ ? position - offset_ : position;
    if (at < 0 || at >= shown.size())
        return QRect();
    // The line edit tells where it draws its caret, 5 pixels into the rectangle it gives;
    // the character lies as far from there as the text between them is wide.
    const QRect caret = cursorRect();
    const QFontMetrics metrics = fontMetrics();
    const int caretAt = QLineEdit::cursorPosition();
    const int x = caret.left() + 5 + metrics.horizontalAdvance(shown.first(at)) -
                  metrics.horizontalAdvance(shown.first(caretAt));
    return QRect(x, caret.top(), metrics.horizontalAdvance(shown.sliced(at, 1)), metrics.height());
}

void TEdit::setText(const QString& text) {
    if (text.size() < kWindowedLength) {
        if (windowed_) {
            windowed_ = false;
            whole_.clear();
            shown_.clear();
        }
        return QLineEdit::setText(text);
    }
    // As the line edit does: the caret after the last character.
    windowed_ = true;
    whole_ = text;
    caret_ = anchor_ = whole_.size();
    reloadWindow();
}

void TEdit::clear() {
    setText(QString());
}

void TEdit::selectAll() {
    if (!windowed_)
        return QLineEdit::selectAll();
    anchor_ = 0;
    caret_ = whole_.size();
    reloadWindow();
}

void TEdit::insert(const QString& text) {
    if (!windowed_ &&
        QLineEdit::text().size() - QLineEdit::selectedText().size() + text.size() < kWindowedLength)
        return QLineEdit::insert(text);
    if (!windowed_)
        beginWindow();
    replaceSelection(text);
}

void TEdit::copy() const {
    if (!windowed_)
        return QLineEdit::copy();
    if (hasSelectedText())
        QGuiApplication::clipboard()->setText(selectedText());
}

void TEdit::cut() {
    if (!windowed_)
        return QLineEdit::cut();
    if (isReadOnly() || !hasSelectedText())
        return;
    copy();
    replaceSelection(QString());
}

void TEdit::paste() {
    const QString pasted = QGuiApplication::clipboard()->text();
    if (!windowed_ && QLineEdit::text().size() - QLineEdit::selectedText().size() + pasted.size() <
                          kWindowedLength)
        return QLineEdit::paste();
    if (!isReadOnly())
        insert(pasted);
}

void TEdit::beginWindow() {
    whole_ = QLineEdit::text();
    caret_ = QLineEdit::cursorPosition();
    anchor_ = caret_;
    if (QLineEdit::hasSelectedText()) {
        const qsizetype start = QLineEdit::selectionStart();
        anchor_ = caret_ == start ? QLineEdit::selectionEnd() : start;
    }
    offset_ = 0;
    shown_ = whole_;
    windowed_ = true;
}

void TEdit::reloadWindow() {
    const qsizetype length = whole_.size();
    reloading_ = true;
    if (length < kWindowedLength) {
        windowed_ = false;
        QLineEdit::setText(whole_);
        showSelection(anchor_, caret_);
        whole_.clear();
        shown_.clear();
        reloading_ = false;
        return;
    }
    // The caret in the middle, the window's edges never between the halves of a character
    // outside the basic plane.
    offset_ = std::clamp<qsizetype>(caret_ - kWindowLength / 2, 0, length - kWindowLength);
    qsizetype windowEnd = std::min(length, offset_ + kWindowLength);
    if (offset_ > 0 && whole_.at(offset_).isLowSurrogate())
        --offset_;
    if (windowEnd < length && whole_.at(windowEnd).isLowSurrogate())
        ++windowEnd;
    shown_ = whole_.sliced(offset_, windowEnd - offset_);
    QLineEdit::setText(shown_);
    // An end of the selection beyond the window is shown at the window's edge.
    const auto inWindow = [&](qsizetype position) {
        return static_cast<int>(std::clamp<qsizetype>(position - offset_, 0, shown_.size()));
    };
    showSelection(inWindow(anchor_), inWindow(caret_));
    reloading_ = false;
}

void TEdit::showSelection(qsizetype anchor, qsizetype caret) {
    if (anchor == caret)
        QLineEdit::setCursorPosition(static_cast<int>(caret));
    else
        QLineEdit::setSelection(static_cast<int>(anchor), static_cast<int>(caret - anchor));
}

void TEdit::followCaret() {
    if (!windowed_) {
        if (QLineEdit::text().size() >= kWindowedLength) {
            beginWindow();
            reloadWindow();
        }
        return;
    }
    const qsizetype caret = caret_ - offset_;
    const bool nearStart = offset_ > 0 && caret < kWindowMargin;
    const bool nearEnd =
        offset_ + shown_.size() < whole_.size() && shown_.size() - caret < kWindowMargin;
    if (nearStart || nearEnd || shown_.size() > 2 * kWindowLength ||
        whole_.size() < kWindowedLength)
        reloadWindow();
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

void TEdit::takeWindowEdit(const QString& shown) {
    if (reloading_)
        return;
    if (!windowed_) {
        if (shown.size() >= kWindowedLength)
            followCaretLater();
        return;
    }
    // What the edit changed: all between the part the window kept at its start and the
    // part it kept at its end.
    const qsizetype kept = std::min(shown.size(), shown_.size());
    qsizetype head = 0;
    while (head < kept && shown.at(head) == shown_.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < kept - head &&
           shown.at(shown.size() - 1 - tail) == shown_.at(shown_.size() - 1 - tail))
        ++tail;
    whole_.replace(offset_ + head, shown_.size() - head - tail, shown.constData() + head,
                   shown.size() - head - tail);
    shown_ = shown;
    takeWindowSelection();
    followCaretLater();
}

void TEdit::takeWindowSelection() {
    const qsizetype cursor = QLineEdit::cursorPosition();
    caret_ = offset_ + cursor;
    if (!QLineEdit::hasSelectedText()) {
        anchor_ = caret_;
        return;
    }
    const qsizetype start = QLineEdit::selectionStart();
    const qsizetype anchor = cursor == start ? QLineEdit::selectionEnd() : start;
    // An anchor shown at the window's edge stands for one beyond it.
    const bool beyondStart = anchor == 0 && anchor_ < offset_;
    const bool beyondEnd = anchor == shown_.size() && anchor_ > offset_ + shown_.size();
    if (!beyondStart && !beyondEnd)
        anchor_ = offset_ + anchor;
}

void TEdit::replaceSelection(const QString& text) {
    const qsizetype start = std::min(anchor_, caret_);
    whole_.replace(start, std::abs(caret_ - anchor_), text);
    caret_ = anchor_ = start + text.size();
    reloadWindow();
}

bool TEdit::selectionBeyondWindow() const {
    return std::min(anchor_, caret_) < offset_ ||
           std::max(anchor_, caret_) > offset_ + shown_.size();
}

bool TEdit::windowedKey(QKeyEvent* event) {
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
    } else if (matchesAny(event, {QKeySequence::MoveToStartOfLine, QKeySequence::MoveToStartOfBlock,
                                  QKeySequence::MoveToStartOfDocument})) {
        home(false);
    } else if (matchesAny(event, {QKeySequence::MoveToEndOfLine, QKeySequence::MoveToEndOfBlock,
                                  QKeySequence::MoveToEndOfDocument})) {
        end(false);
    } else if (matchesAny(event, {QKeySequence::SelectStartOfLine, QKeySequence::SelectStartOfBlock,
                                  QKeySequence::SelectStartOfDocument})) {
        home(true);
    } else if (matchesAny(event, {QKeySequence::SelectEndOfLine, QKeySequence::SelectEndOfBlock,
                                  QKeySequence::SelectEndOfDocument})) {
        end(true);
    } else if (event->matches(QKeySequence::Copy)) {
        copy();
    } else if (event->matches(QKeySequence::Cut)) {
        cut();
    } else if (event->matches(QKeySequence::Paste)) {
        paste();
    } else if (event->matches(QKeySequence::DeleteEndOfLine)) {
        if (isReadOnly())
            return false;
        end(true);
        replaceSelection(QString());
    } else if (selectionBeyondWindow() && !isReadOnly() &&
               (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete ||
                matchesAny(event,
                           {QKeySequence::Delete, QKeySequence::Backspace,
                            QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord}))) {
        replaceSelection(QString());
    } else if (selectionBeyondWindow() && !isReadOnly() && typesText(event)) {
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
    const bool steady = hasFocus() && text().size() >= kSteadyCaretLength;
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
        selectAll();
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
    if (windowed_)
        followCaret();
    // A single line has no line to move to: Up and Down move the caret as Left and Right do,
    // instead of passing to the window.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        QKeyEvent caretKey(event->type(), event->key() == Qt::Key_Up ? Qt::Key_Left : Qt::Key_Right,
                           event->modifiers(), event->text(), event->isAutoRepeat(),
                           static_cast<quint16>(event->count()));
        QLineEdit::keyPressEvent(&caretKey);
        event->setAccepted(caretKey.isAccepted());
    } else if (!(windowed_ && windowedKey(event))) {
        QLineEdit::keyPressEvent(event);
    }
    followCaret();
}

void TEdit::contextMenuEvent(QContextMenuEvent* event) {
    if (!windowed_)
        return QLineEdit::contextMenuEvent(event);
    // The standard menu, its entries that act on the selection or the whole text given the
    // whole text's. Qt ties them to its own line control; they are known by their texts,
    // Qt's own in the same translation.
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const std::pair<const char*, std::function<void()>> wholeTextEntries[] = {
        {"Cu&t", [this] { cut(); }},
        {"&Copy", [this] { copy(); }},
        {"&Paste", [this] { paste(); }},
        {"Delete", [this] { replaceSelection(QString()); }},
        {"Select All", [this] { selectAll(); }},
    };
    for (QAction* action : menu->actions()) {
        const QString entry = action->text().section(u'\t', 0, 0);
        for (const auto& [text, act] : wholeTextEntries) {
            if (entry != QLineEdit::tr(text))
                continue;
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, act);
        }
    }
    menu->popup(event->globalPos());
}

void TEdit::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    followCaret();
}
