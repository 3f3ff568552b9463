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

void TButton::TakeHandlerFrom(QObject* form) {
    // Qt names no connection's slot, but undoes only the one that exists: the handler is the
    // method whose connection goes. A misspelt name in the description was never connected,
    // and Qt has warned of it already.
    const QMetaMethod onClick = QMetaMethod::fromSignal(&TButton::OnClick);
    const QMetaObject* type = form->metaObject();
    for (int i = 0; i < type->methodCount(); ++i) {
        const QMetaMethod method = type->method(i);
        if (method.methodType() == QMetaMethod::Slot && method.parameterCount() == 0 &&
            QObject::disconnect(this, onClick, form, method)) {
            form_ = form;
            handler_ = method;
            return;
        }
    }
}

void TButton::Click() {
    if (form_)
        handler_.invoke(form_, Qt::DirectConnection);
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
