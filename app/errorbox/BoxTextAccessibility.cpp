/*
 * Registers accessible interfaces for two widgets that show text. A shared base class answers the
 * text queries in terms of a few virtual methods: the whole string, the selection, and the mapping
 * between offsets and places in the widget's viewport. The two subclasses supply these, one
 * through QTextCursor, the other through the view's own methods. Offsets count QString's UTF-16
 * units from 0, and the base class converts between screen and viewport coordinates, so the
 * subclasses work in viewport coordinates alone.
 */
#include "BoxTextAccessibility.h"

#include "AccessibleFactory.h"
#include "AccessibleTextRuns.h"
#include "LongTextView.h"
#include "MessageText.h"

#include <QAccessibleWidget>
#include <QTextCursor>

namespace {

// The text interface of a text that can be read and selected, not edited. The widget's own
// class tells its text, its selection and its characters' places.
class ReadOnlyTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    ReadOnlyTextAccessible(QWidget* widget, QAccessible::Role role)
        : QAccessibleWidget(widget, role) {}

    using QAccessibleWidget::text;

    // The cast to the text interface has to be made here: the result is a void pointer, and with
    // two base classes the address of that part of the object can differ from `this`.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    // These three answers belong together: no children, so no child at any index and no index for
    // any child. This keeps the viewport and scroll bars out of the tree.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.selectableText = true;
        return state;
    }

    QString text(int startOffset, int endOffset) const override {
        return TextBetween(whole(), startOffset, endOffset);
    }
    int characterCount() const override { return static_cast<int>(whole().size()); }

    // There is one selection at most, and a collapsed one counts as none: 3 to 8 gives 1, 5 to 5
    // gives 0.
    int selectionCount() const override {
        int start, end;
        selection(0, &start, &end);
        return end > start ? 1 : 0;
    }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    // Collapses the selection at its end, so 3 to 8 becomes 8 to 8. The index is ignored, as there
    // is only one selection.
    void removeSelection(int) override {
        int start, end;
        selection(0, &start, &end);
        setSelection(0, end, end);
    }
    // The selection's end serves as the cursor, whichever way the selection was made.
    int cursorPosition() const override {
        int start, end;
        selection(0, &start, &end);
        return end;
    }
    void setCursorPosition(int position) override { setSelection(0, position, position); }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        return WholeTextRun(offset, characterCount(), startOffset, endOffset);
    }
    // An empty local rectangle is returned as a null one without mapping, since mapping it would
    // give a place on the screen to a character that has none.
    QRect characterRect(int offset) const override {
        const QRect local = localCharacterRect(offset);
        return local.isEmpty() ? QRect()
                               : QRect(widgetArea()->mapToGlobal(local.topLeft()), local.size());
    }
    // The bounds are checked first because localOffsetAt answers with the nearest character even
    // for a point off the text.
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = widgetArea()->mapFromGlobal(point);
        return widgetArea()->rect().contains(local) ? localOffsetAt(local) : -1;
    }

  protected:
    // Returned by reference, so an implementation has to return a string that outlives the call,
    // such as a member.
    virtual const QString& whole() const = 0;
    // The part of the widget the text is drawn on, whose coordinates the two below take.
    virtual QWidget* widgetArea() const = 0;
    // Returns an empty rectangle for a character that has no place to report; characterRect relies
    // on it.
    virtual QRect localCharacterRect(int offset) const = 0;
    virtual int localOffsetAt(const QPoint& point) const = 0;
};

class MessageTextAccessible : public ReadOnlyTextAccessible {
  public:
    explicit MessageTextAccessible(MessageText* message)
        : ReadOnlyTextAccessible(message, QAccessible::StaticText), text_(message->text()) {}

    // An accessible name set on the widget takes precedence over the message.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return text_;
        return QAccessibleWidget::text(t);
    }
    using ReadOnlyTextAccessible::text;

    void selection(int, int* startOffset, int* endOffset) const override {
        const QTextCursor cursor = message()->textCursor();
        *startOffset = cursor.selectionStart();
        *endOffset = cursor.selectionEnd();
    }
    // The first setPosition moves both ends of the cursor, the second only the free end, so their
    // order makes the selection. textCursor() returns a copy, which takes effect only once it is
    // set back.
    void setSelection(int, int startOffset, int endOffset) override {
        QTextCursor cursor = message()->textCursor();
        cursor.setPosition(qBound(0, startOffset, characterCount()));
        cursor.setPosition(qBound(0, endOffset, characterCount()), QTextCursor::KeepAnchor);
        message()->setTextCursor(cursor);
    }

  protected:
    const QString& whole() const override { return text_; }
    QWidget* widgetArea() const override { return message()->viewport(); }
    QRect localCharacterRect(int offset) const override {
        // Refusing the offset just past the last character also keeps offset + 1 below a valid
        // cursor position.
        if (offset < 0 || offset >= characterCount())
            return QRect();
        QTextCursor cursor = message()->textCursor();
        cursor.setPosition(offset);
        const QRect left = message()->cursorRect(cursor);
        cursor.setPosition(offset + 1);
        const QRect right = message()->cursorRect(cursor);
        // The last character of a wrapped line ends where the next line starts.
        const int width = right.top() == left.top() ? right.left() - left.left() : 0;
        // At least one pixel wide, since an empty rectangle would be taken for a character without
        // a place. This is what the last character of a wrapped line gets.
        return QRect(left.left(), left.top(), qMax(width, 1), left.height());
    }
    int localOffsetAt(const QPoint& point) const override {
        return message()->cursorForPosition(point).position();
    }

  private:
    MessageText* message() const { return static_cast<MessageText*>(widget()); }

    QString text_;
};

class LongTextAccessible : public ReadOnlyTextAccessible {
  public:
    explicit LongTextAccessible(LongTextView* view)
        : ReadOnlyTextAccessible(view, QAccessible::EditableText) {}

    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = static_cast<int>(view()->selectionStart());
        *endOffset = static_cast<int>(view()->selectionEnd());
    }
    // No bounds are applied here because select() clamps both offsets itself.
    void setSelection(int, int startOffset, int endOffset) override {
        view()->select(startOffset, endOffset);
    }

  protected:
    const QString& whole() const override { return view()->text(); }
    QWidget* widgetArea() const override { return view()->viewport(); }
    QRect localCharacterRect(int offset) const override { return view()->characterRect(offset); }
    int localOffsetAt(const QPoint& point) const override {
        return static_cast<int>(view()->offsetAt(point));
    }

  private:
    LongTextView* view() const { return static_cast<LongTextView*>(widget()); }
};

} // namespace

void InstallBoxTextAccessibility() {
    InstallAccessibleInterface<MessageText, MessageTextAccessible>();
    InstallAccessibleInterface<LongTextView, LongTextAccessible>();
}
