/*
 * Gives a message box an accessible interface of its own: its text answers come from the box's
 * title, message and informative text, its state from the box's modality, and other queries fall
 * to QAccessibleWidget.
 */
#include "BoxAccessibility.h"

#include "AccessibleFactory.h"

#include <QAccessibleWidget>
#include <QMessageBox>

namespace {

class BoxAccessible : public QAccessibleWidget {
  public:
    explicit BoxAccessible(QMessageBox* box) : QAccessibleWidget(box, QAccessible::AlertMessage) {}

    QString text(QAccessible::Text kind) const override {
        switch (kind) {
        case QAccessible::Name: {
            // The base class's name wins; only when it is empty does the message stand in, so the
            // box is not left nameless while it has text.
            const QString title = QAccessibleWidget::text(kind);
            return title.isEmpty() ? box()->text() : title;
        }
        case QAccessible::Value:
            return box()->text();
        case QAccessible::Help:
            return box()->informativeText();
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.modal = box()->isModal();
        return state;
    }

  private:
    QMessageBox* box() const { return static_cast<QMessageBox*>(widget()); }
};

} // namespace

void InstallBoxAccessibility() {
    InstallAccessibleInterface<QMessageBox, BoxAccessible>();
}
