#pragma once

class QWidget;

// Fits a form designed at `pixelsPerInch` with text height `textHeight` (the height of the
// text "0" in the window font there) to the screen: the window font's height follows the
// screen's resolution, and when the text "0" in the scaled font is no longer `textHeight`
// high, every control on `clientArea` is moved and sized by the new height over the old, and
// the controls with a font of their own have it scaled by the same ratio.
void ScaleFormToScreen(QWidget* form, QWidget* clientArea, int pixelsPerInch, int textHeight);
