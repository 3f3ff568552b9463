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
    if (event->type() == QEvent::Polish || event->type() == QEvent::FontChange)
        resize(sizeHint());
    return handled;
}

void TStaticText::keyPressEvent(QKeyEvent* event) {
    if (!TForm::NavigateByArrowKey(this, event))
        QLabel::keyPressEvent(event);
}
