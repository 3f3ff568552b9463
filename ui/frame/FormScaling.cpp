#include "FormScaling.h"

#include <QFontMetrics>
#include <QRect>
#include <QWidget>

namespace {

// number * numerator / denominator to the nearest integer, halves rounded up; for
// non-negative operands, which all of a window's sizes and positions are.
int MulDiv(int number, int numerator, int denominator) {
    return static_cast<int>((2LL * number * numerator + denominator) / (2LL * denominator));
}

QRect scaled(const QRect& r, int numerator, int denominator) {
    return QRect(MulDiv(r.x(), numerator, denominator), MulDiv(r.y(), numerator, denominator),
                 MulDiv(r.width(), numerator, denominator),
                 MulDiv(r.height(), numerator, denominator));
}

} // namespace

void ScaleFormToScreen(QWidget* form, QWidget* clientArea, int pixelsPerInch, int textHeight) {
    QFont windowFont = form->font();
    const int designHeight = windowFont.pixelSize() > 0
                                 ? windowFont.pixelSize()
                                 : MulDiv(windowFont.pointSize(), pixelsPerInch, 72);
    windowFont.setPixelSize(MulDiv(designHeight, form->logicalDpiY(), pixelsPerInch));
    form->setFont(windowFont);

    const int screenTextHeight =
        QFontMetrics(windowFont).size(Qt::TextSingleLine, QStringLiteral("0")).height();
    if (screenTextHeight == textHeight)
        return;
    for (QWidget* control : clientArea->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        control->setGeometry(scaled(control->geometry(), screenTextHeight, textHeight));
        // A control with a font of its own keeps it, scaled by the text height rather than
        // following the window font.
        if (control->testAttribute(Qt::WA_SetFont)) {
            QFont own = control->font();
            own.setPixelSize(MulDiv(designHeight, screenTextHeight, textHeight));
            control->setFont(own);
        }
    }
}
