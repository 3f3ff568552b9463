/*
 * Answers assistive technology's questions about a field and carries out its requests, through
 * Qt's text and editable text interfaces. It keeps no text or selection of its own: each call asks
 * the field, in positions of the whole text, even when the line edit holds only a window of it.
 * Offsets for the caret, the selection and edits are clamped first. Moving the caret or selecting
 * needs an enabled field, changing the text one that is also not read-only; otherwise the request
 * is dropped silently.
 */
#include "TEditAccessible.h"

#include "AccessibleTextRuns.h"
#include "TEdit.h"

#include <algorithm>

TEditAccessible::TEditAccessible(TEdit* edit)
    : QAccessibleWidget(edit, QAccessible::EditableText) {}

// The cast holds because the constructor accepts nothing but a TEdit.
TEdit* TEditAccessible::edit() const {
    return static_cast<TEdit*>(widget());
}

bool TEditAccessible::takesInput() const {
    return edit()->isEnabled();
}

bool TEditAccessible::editable() const {
    return takesInput() && !edit()->ReadOnly();
}

// The text's length itself is allowed, being the caret's place after the last character: in a text
// of 5, -1 becomes 0 and 9 becomes 5.
int TEditAccessible::bounded(int offset) const {
    return std::clamp(offset, 0, characterCount());
}

// The caller turns the void pointer straight back into the interface it asked for, so each cast
// must first pick that base's own address.
void* TEditAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface)
        return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State TEditAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // Goes by ReadOnly alone; whether the field is enabled is part of the base class's state.
    if (edit()->ReadOnly())
        state.readOnly = true;
    else
        state.editable = true;
    state.selectableText = true;
    return state;
}

QString TEditAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value)
        return edit()->Text();
    return QAccessibleWidget::text(t);
}

// The value is the whole text, replaced at once by SetText rather than through the selection as
// replaceText does.
void TEditAccessible::setText(QAccessible::Text t, const QString& text) {
    if (t != QAccessible::Value)
        return QAccessibleWidget::setText(t, text);
    if (editable())
        edit()->SetText(text);
}

QString TEditAccessible::text(int startOffset, int endOffset) const {
    return TextBetween(edit()->Text(), startOffset, endOffset);
}

int TEditAccessible::characterCount() const {
    return static_cast<int>(edit()->Text().size());
}

QString TEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    return WholeTextRun(offset, characterCount(), startOffset, endOffset);
}

// Only the corner is mapped to the screen, the size being the same there. A character outside the
// line edit's window has no rectangle.
QRect TEditAccessible::characterRect(int offset) const {
    const QRect local = edit()->CharacterRect(offset);
    if (local.isNull())
        return QRect();
    return QRect(edit()->mapToGlobal(local.topLeft()), local.size());
}

// A point on the right half of character 3 is nearest to boundary 4, which the check below turns
// back into 3; on the left half, boundary 3 is already right.
int TEditAccessible::offsetAtPoint(const QPoint& point) const {
    const QPoint local = edit()->mapFromGlobal(point);
    if (!edit()->rect().contains(local))
        return -1;
    const int offset = static_cast<int>(edit()->PositionAt(local));
    // The position nearest the point is a boundary between characters; the character there
    // is the one whose rectangle holds the point.
    if (offset > 0 && !edit()->CharacterRect(offset).contains(local) &&
        edit()->CharacterRect(offset - 1).contains(local))
        return offset - 1;
    // The boundary after the last character has no character of its own, so a point beyond the
    // text gives -1.
    return offset < characterCount() ? offset : -1;
}

int TEditAccessible::cursorPosition() const {
    return static_cast<int>(edit()->CaretPosition());
}

// Also drops any selection. A read-only field allows it, as the text stays the same.
void TEditAccessible::setCursorPosition(int position) {
    if (takesInput())
        edit()->SetSelStart(bounded(position));
}

void TEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    // Both offsets are already 0 here, so an unknown index or an empty selection reads as 0 to 0.
    if (selectionIndex != 0 || edit()->SelLength() == 0)
        return;
    *startOffset = static_cast<int>(edit()->SelStart());
    *endOffset = static_cast<int>(edit()->SelStart() + edit()->SelLength());
}

int TEditAccessible::selectionCount() const {
    return edit()->SelLength() > 0 ? 1 : 0;
}

void TEditAccessible::addSelection(int startOffset, int endOffset) {
    // A field has one selection; a new one takes its place.
    setSelection(0, startOffset, endOffset);
}

// Collapses to the caret, whichever end of the selection that is, and leaves the text alone.
void TEditAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex == 0 && takesInput())
        edit()->SetSelStart(edit()->CaretPosition());
}

void TEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0 || !takesInput())
        return;
    // The start becomes the anchor and the end the caret; they are not put in order, so a start
    // above the end leaves the caret at the lower one.
    edit()->Select(bounded(startOffset), bounded(endOffset));
}

void TEditAccessible::scrollToSubstring(int startIndex, int endIndex) {
    // The field scrolls to its caret: to the end first, so that the start shows too.
    if (!takesInput())
        return;
    // Showing the text this way moves the caret to the start index and loses the selection.
    edit()->SetSelStart(bounded(endIndex));
    edit()->SetSelStart(bounded(startIndex));
}

void TEditAccessible::deleteText(int startOffset, int endOffset) {
    replaceText(startOffset, endOffset, QString());
}

// An empty range: whatever was selected is deselected, not replaced.
void TEditAccessible::insertText(int offset, const QString& text) {
    replaceText(offset, offset, text);
}

// Deletion and insertion both come through here, so this one check guards them all.
void TEditAccessible::replaceText(int startOffset, int endOffset, const QString& text) {
    if (!editable())
        return;
    const int start = bounded(startOffset);
    // An end before the start counts as the start: replacing 4 to 2 inserts at 4 and removes
    // nothing.
    const int end = std::max(start, bounded(endOffset));
    // As typing over a selection does, so that the edit can be undone.
    edit()->Select(start, end);
    // Acts on the selection just made, and moves the field over to a windowed text if the result
    // is long enough.
    edit()->SetSelText(text);
}
