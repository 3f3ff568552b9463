#include "TEdit.h"

#include "AccessibleFactory.h"
#include "FocusSelectionHold.h"
#include "TEditAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>

#include <algorithm>
#include <limits>

namespace {

// Each paint of a line edit measures the whole text it holds; from this length the caret
// stands still, so that an idle field is not repainted at every blink.
constexpr qsizetype kSteadyCaretLength = 100'000;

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
    {
        const FocusSelectionHold hold(this);
        QLineEdit::focusInEvent(event);
        // A mouse click that brings the focus places the caret where it falls right after
        // this, whatever was selected.
        if (!(withWindow(event->reason()) && leftWithWindow_))
            SelectAll();
    }
    holdCaretForLongText();
    // As a native field does, the selection it arrived with is told once the focus has been.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!hasFocus())
                return;
            QAccessibleTextSelectionEvent selection(this, static_cast<int>(SelStart()),
                                                    static_cast<int>(SelStart() + SelLength()));
            selection.setCursorPosition(static_cast<int>(CaretPosition()));
            QAccessible::updateAccessibility(&selection);
        },
        Qt::QueuedConnection);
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
    // The field deselects as it is left; a native field tells nothing of that.
    const FocusSelectionHold hold(this);
    QLineEdit::focusOutEvent(event);
    holdCaretForLongText();
}
