#pragma once

class QFont;
class QWidget;

// A form designed at `pixelsPerInch` in `designFont`, with text height `textHeight` (the height
// of the text "0" in the window font there), fitted to the screen in two steps.

// The window font: the design font, its height following the form's screen resolution.
// Taken as the description sets the font, before it makes the controls, so that they are
// laid out only in the font they show.
QFont FontFittedToScreen(const QWidget* form, const QFont& designFont, int pixelsPerInch);

// Once the controls are made on `clientArea`, in the fitted window font: when the text "0" in
// it is no longer `textHeight` high, every control is moved and sized by the new height over
// the old, and the controls with a font of their own have it scaled by the same ratio.
void ScaleControlsToFont(const QWidget* form, QWidget* clientArea, const QFont& designFont,
                         int pixelsPerInch, int textHeight);
