#include "TStaticText.h"

#include "TForm.h"

#include <QEvent>
#include <QKeyEvent>

namespace {

// The room a caption takes round its text each way, as the design's captions have it.
constexpr int kTextAllowance = 4;

} // namespace

TStaticText::TStaticText(QWidget* parent) : QLabel(parent) {
    setFocusPolicy(Qt::NoFocus);
    setTextFormat(Qt::PlainText);
}

QSize TStaticText::sizeHint() const {
    return fontMetrics().size(Qt::TextSingleLine, text()) + QSize(kTextAllowance, kTextAllowance);
}

bool TStaticText::event(QEvent* event) {
    const bool handled = QLabel::event(event);
    // Until it is polished a caption's font is still being set up (the form's, then scaled),
    // and measuring each step would load a font the window never shows.
    if (event->type() == QEvent::Polish ||
        (event->type() == QEvent::FontChange && testAttribute(Qt::WA_WState_Polished)))
        resize(sizeHint());
    return handled;
}

void TStaticText::keyPressEvent(QKeyEvent* event) {
    if (!TForm::NavigateByArrowKey(this, event))
        QLabel::keyPressEvent(event);
}
