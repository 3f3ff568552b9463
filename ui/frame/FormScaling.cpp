#include "FormScaling.h"

#include <QFont>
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

// The design font's height in pixels at the design's resolution.
int designPixels(const QFont& designFont, int pixelsPerInch) {
    return designFont.pixelSize() > 0 ? designFont.pixelSize()
                                      : MulDiv(designFont.pointSize(), pixelsPerInch, 72);
}

} // namespace

QFont FontFittedToScreen(const QWidget* form, const QFont& designFont, int pixelsPerInch) {
    QFont fitted = designFont;
    fitted.setPixelSize(
        MulDiv(designPixels(designFont, pixelsPerInch), form->logicalDpiY(), pixelsPerInch));
    return fitted;
}

void ScaleControlsToFont(const QWidget* form, QWidget* clientArea, const QFont& designFont,
                         int pixelsPerInch, int textHeight) {
    const int screenTextHeight =
        QFontMetrics(form->font()).size(Qt::TextSingleLine, QStringLiteral("0")).height();
    if (screenTextHeight == textHeight)
        return;
    const int designHeight = designPixels(designFont, pixelsPerInch);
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
