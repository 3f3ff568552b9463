/*
 * Reports each click to the button's window as a ClickNotification, and makes Return and Enter
 * click it as well.
 */
#include "TButton.h"

#include "ClickNotification.h"
#include "TForm.h"

#include <QCoreApplication>
#include <QKeyEvent>

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    setDefault(false);
    // Every way Qt clicks a button (mouse, Space, assistive technology) ends in clicked().
    connect(this, &QAbstractButton::clicked, this, &TButton::notifyWindow);
}

void TButton::Click() {
    emit OnClick();
}

void TButton::notifyWindow() {
    // sendEvent returns only once the event has been handled, so the event can live on the stack.
    ClickNotification notification(this);
    QCoreApplication::sendEvent(window(), &notification);
}

void TButton::keyPressEvent(QKeyEvent* event) {
    // Keypad Enter carries KeypadModifier, which is left out here so that it still clicks.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        click();
        return;
    }
    if (TForm::NavigateByArrowKey(this, event))
        return;
    QPushButton::keyPressEvent(event);
}
