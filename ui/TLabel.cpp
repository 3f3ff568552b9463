#include "TLabel.h"

#include "AccessibleFactory.h"
#include "AccessibleTextRuns.h"
#include "Announcement.h"

#include <QAccessibleWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <utility>

namespace {

// A label that assistive technology knows by its accessible name (what it shows, such as
// "Результат") still gives its current text through the text interface; Qt's own label
// interface offers the text only as the name. Its one child is its announcement.
class TLabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit TLabelAccessible(TLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(announcement()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child && child->object() == announcement() ? 0 : -1;
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && label()->accessibleName().isEmpty())
            return label()->Text();
        return QAccessibleWidget::text(t);
    }

    // The text can be read, not selected, and has no caret; the interface requires these.
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        return WholeTextRun(offset, characterCount(), startOffset, endOffset);
    }

    QString text(int startOffset, int endOffset) const override {
        return TextBetween(label()->Text(), startOffset, endOffset);
    }
    int characterCount() const override { return static_cast<int>(label()->Text().size()); }
    QRect characterRect(int offset) const override {
        const QString& shown = label()->Text();
        if (offset < 0 || offset >= shown.size())
            return QRect();
        const QFontMetrics metrics = label()->fontMetrics();
        const QRect local(metrics.horizontalAdvance(shown.first(offset)), 0,
                          metrics.horizontalAdvance(shown.at(offset)), metrics.height());
        return QRect(label()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QString& shown = label()->Text();
        const QPoint local = label()->mapFromGlobal(point);
        const QFontMetrics metrics = label()->fontMetrics();
        if (local.x() < 0 || local.y() < 0 || local.y() >= metrics.height())
            return -1;
        const int x = local.x();
        for (int offset = 0; offset < shown.size(); ++offset) {
            if (x < metrics.horizontalAdvance(shown.first(offset + 1)))
                return offset;
        }
        return -1;
    }

  private:
    TLabel* label() const { return static_cast<TLabel*>(widget()); }
    Announcement* announcement() const {
        return label()->findChild<Announcement*>(QString(), Qt::FindDirectChildrenOnly);
    }
};

} // namespace

TLabel::TLabel(QWidget* parent) : QWidget(parent), announcement_(new Announcement(this)) {
    InstallAccessibleInterface<TLabel, TLabelAccessible>();
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::SetText(const QString& text) {
    if (text == text_)
        return;
    const QString before = std::exchange(text_, text);
    update();
    announcement_->withdraw();
    // Known by its text, the label has a new name; known by its own name, a new text.
    if (accessibleName().isEmpty()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleTextUpdateEvent event(this, 0, before, text);
        QAccessible::updateAccessibility(&event);
    }
}

void TLabel::paintEvent(QPaintEvent*) {
    // One line, in the widget's own font and colours, those of a window not enabled under a
    // modal box or not active as well; what does not fit is cut off.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawItemText(&painter, rect(), Qt::AlignLeft | Qt::AlignTop, option.palette,
                          isEnabled(), text_, foregroundRole());
}

void TLabel::Announce() {
    announcement_->show(accessibleName().isEmpty() ? text_ : accessibleName() + u' ' + text_);
}

void TLabel::WithdrawAnnouncement() {
    announcement_->withdraw();
}

void TLabel::contextMenuEvent(QContextMenuEvent* event) {
    // The result is there to be used elsewhere. The entry is Qt's own, in the user's language,
    // as on a label whose text can be selected.
    QMenu menu(this);
    const QAction* copy =
        menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"));
    if (menu.exec(event->globalPos()) == copy)
        QGuiApplication::clipboard()->setText(text_);
}
