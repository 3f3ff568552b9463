#pragma once

#include <QAccessibleWidget>

class TEdit;

// A field as assistive technology meets it: an editable text whose text, caret and selection
// are the field's whole text's, however long (Qt's own interface would read the line edit,
// which holds only a window of a long text). Its text has one run of attributes, covering
// it all, which a screen reader reads the field's line from. While the field is not enabled
// (under a modal box) or is read-only, it takes no edit, as it takes no key.
class TEditAccessible : public QAccessibleWidget,
                        public QAccessibleTextInterface,
                        public QAccessibleEditableTextInterface {
  public:
    explicit TEditAccessible(TEdit* edit);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    // The line edit the field draws with is part of it, no control of its own.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    // The text.
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;

    // The caret and the selection, which are input too.
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    void scrollToSubstring(int startIndex, int endIndex) override;

    // Edits.
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

    // Whether the field takes a caret move or a selection, and an edit.
    bool takesInput() const;
    bool editable() const;

  private:
    TEdit* edit() const;
    // An offset within the text, from 0 to its length.
    int bounded(int offset) const;
};
