#pragma once

#include <QString>

class QWidget;

// The text the error box shows for a failure's message: with a "." appended when the
// message ends in a character whose code is above that of "." (the core's messages all end
// in a letter).
QString ErrorBoxText(const QString& message);

// Shows `text` in a modal box over `owner` with the error icon and one OK button, and
// returns when it is closed. A text too long for Qt to lay out at once is shown shortened,
// and in full under "Show Details...".
void ShowErrorBox(QWidget* owner, const QString& caption, const QString& text);
