#include "TEdit.h"

#include "AccessibleEventRelay.h"
#include "AccessibleFactory.h"
#include "TEditAccessible.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QResizeEvent>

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

TEdit::TEdit(QWidget* parent) : QWidget(parent), lineEdit_(new QLineEdit(this)) {
    InstallAccessibleInterface<TEdit, TEditAccessible>();
    AccessibleEventRelay::install();
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    setAcceptDrops(true);
    setSizePolicy(lineEdit_->sizePolicy());
    // A click on the line edit gives the field the focus; a drop on it is the field's.
    lineEdit_->setFocusProxy(this);
    lineEdit_->installEventFilter(this);
    lineEdit_->setMaxLength(std::numeric_limits<int>::max());
    // The whole text follows an edit before anything else hears of it.
    connect(lineEdit_, &QLineEdit::textChanged, this, &TEdit::takeLineEditText);
    connect(lineEdit_, &QLineEdit::textChanged, this, &TEdit::holdCaretForLongText);
    connect(lineEdit_, &QLineEdit::cursorPositionChanged, this, [this] {
        if (long_ && !reloading_) {
            takeWindowSelection();
            followCaretLater();
        }
    });
    connect(lineEdit_, &QLineEdit::selectionChanged, this, [this] {
        if (long_ && !reloading_)
            takeWindowSelection();
    });
}

QString TEdit::Text() const {
    return long_ ? long_->whole() : lineEdit()->text();
}

void TEdit::SetText(const QString& text) {
    if (!long_ && text.size() < LongFieldText::kWindowedLength)
        return lineEdit()->setText(text);
    const QString before = Text();
    if (text.size() < LongFieldText::kWindowedLength) {
        long_.reset();
        reloading_ = true;
        lineEdit()->setText(text);
        reloading_ = false;
    } else {
        // As the line edit does: the caret after the last character.
        long_.emplace(text);
        showWindow();
    }
    tellEdit(0, before, text);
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
        return lineEdit()->insert(text);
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
    const QRect caret = lineEdit()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QFontMetrics metrics = lineEdit()->fontMetrics();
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

bool TEdit::ReadOnly() const {
    return lineEdit()->isReadOnly();
}

QSize TEdit::sizeHint() const {
    return lineEdit()->sizeHint();
}

QSize TEdit::minimumSizeHint() const {
    return lineEdit()->minimumSizeHint();
}

QVariant TEdit::inputMethodQuery(Qt::InputMethodQuery query) const {
    return lineEdit()->inputMethodQuery(query);
}

bool TEdit::event(QEvent* event) {
    switch (event->type()) {
    // What the line edit takes as it would with the focus its own, the keys it keeps from
    // the window's shortcuts, and the mouse and a drag given to the field itself rather than
    // to the line edit over it.
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
        return lineEdit()->event(event);
    case QEvent::MouseButtonRelease:
        lineEditMouseReleased(static_cast<QMouseEvent*>(event));
        return true;
    default:
        return QWidget::event(event);
    }
}

void TEdit::resizeEvent(QResizeEvent* event) {
    lineEdit()->setGeometry(QRect(QPoint(), event->size()));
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
    focusChanging_ = true;
    lineEdit()->event(event);
    // A mouse click that brings the focus places the caret where it falls right after this,
    // whatever was selected.
    if (!(withWindow(event->reason()) && leftWithWindow_))
        SelectAll();
    focusChanging_ = false;
    holdCaretForLongText();
    // As a native field does, the selection it arrived with is told once the focus has been.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (hasFocus())
                tellCaret();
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
    focusChanging_ = true;
    lineEdit()->event(event);
    focusChanging_ = false;
    holdCaretForLongText();
}

void TEdit::relayAccessibleEvent(QAccessibleEvent* event) {
    // A window given afresh changes nothing of the whole text, and an edit of the field's
    // own is told by the field.
    if (reloading_)
        return;
    const qsizetype offset = long_ ? long_->windowStart() : 0;
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        QAccessibleTextInsertEvent told(this, static_cast<int>(offset + inserted->changePosition()),
                                        inserted->textInserted());
        return QAccessible::updateAccessibility(&told);
    }
    case QAccessible::TextRemoved: {
        const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
        QAccessibleTextRemoveEvent told(this, static_cast<int>(offset + removed->changePosition()),
                                        removed->textRemoved());
        return QAccessible::updateAccessibility(&told);
    }
    case QAccessible::TextUpdated: {
        const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
        return tellEdit(offset + updated->changePosition(), updated->textRemoved(),
                        updated->textInserted());
    }
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
        return tellCaret();
    default:
        // The line edit shown, hidden or enabled with the field: the field tells that itself.
        return;
    }
}

void TEdit::tellCaret() {
    if (focusChanging_)
        return;
    if (SelLength() == 0) {
        QAccessibleTextCursorEvent caret(this, static_cast<int>(CaretPosition()));
        return QAccessible::updateAccessibility(&caret);
    }
    QAccessibleTextSelectionEvent selection(this, static_cast<int>(SelStart()),
                                            static_cast<int>(SelStart() + SelLength()));
    selection.setCursorPosition(static_cast<int>(CaretPosition()));
    QAccessible::updateAccessibility(&selection);
}

void TEdit::tellEdit(qsizetype position, const QString& removed, const QString& inserted) {
    const int at = static_cast<int>(position);
    if (removed.isEmpty() && inserted.isEmpty())
        return;
    if (removed.isEmpty()) {
        QAccessibleTextInsertEvent told(this, at, inserted);
        return QAccessible::updateAccessibility(&told);
    }
    if (inserted.isEmpty()) {
        QAccessibleTextRemoveEvent told(this, at, removed);
        return QAccessible::updateAccessibility(&told);
    }
    QAccessibleTextUpdateEvent told(this, at, removed, inserted);
    QAccessible::updateAccessibility(&told);
}
