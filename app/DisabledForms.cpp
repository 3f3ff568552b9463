#include "DisabledForms.h"

#include "TForm.h"

void DisabledForms::disable(TForm* form) {
    // The client area holds the controls; the window itself stays enabled, since the box,
    // a window of its own owned by it, would be disabled with it.
    QWidget* clientArea = form->ClientArea();
    if (!clientArea || !clientArea->isEnabled())
        return;
    disabled_.push_back({clientArea, clientArea->testAttribute(Qt::WA_SetPalette)
                                         ? clientArea->palette()
                                         : QPalette()});
    // Behind the box the window is inactive: a disabled control is drawn in the colours of
    // an inactive one, so the window looks as it did.
    QPalette look = clientArea->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = static_cast<QPalette::ColorRole>(role);
        look.setBrush(QPalette::Disabled, r, look.brush(QPalette::Inactive, r));
    }
    clientArea->setPalette(look);
    clientArea->setEnabled(false);
}

DisabledForms::~DisabledForms() {
    for (const Disabled& d : disabled_) {
        if (!d.clientArea)
            continue;
        d.clientArea->setEnabled(true);
        d.clientArea->setPalette(d.ownPalette);
    }
}
