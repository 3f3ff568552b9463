#include "TEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

#include <limits>

namespace {

// Each paint of a line edit measures its whole text, so a caret blinking in a field of
// millions of characters keeps a processor busy; from this length the caret stands still.
constexpr qsizetype kSteadyCaretLength = 100'000;

bool withWindow(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    setMaxLength(std::numeric_limits<int>::max());
    connect(this, &QLineEdit::textChanged, this, &TEdit::holdCaretForLongText);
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
    // A single line has no line to move to: Up and Down move the caret as Left and Right do,
    // instead of passing to the window.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        QKeyEvent caretKey(event->type(), event->key() == Qt::Key_Up ? Qt::Key_Left : Qt::Key_Right,
                           event->modifiers(), event->text(), event->isAutoRepeat(),
                           static_cast<quint16>(event->count()));
        QLineEdit::keyPressEvent(&caretKey);
        event->setAccepted(caretKey.isAccepted());
        return;
    }
    QLineEdit::keyPressEvent(event);
}
