#pragma once

#include <QString>

class QWidget;

// The text the error box shows for a failure's message: with a "." appended when the
// message ends in a character whose code is above that of "." (the core's messages all end
// in a letter).
QString ErrorBoxText(const QString& message);

// Shows `text` in a modal box over `owner` with the error icon and one OK button, and
// returns when it is closed. The text is shown as it is, plain, wrapped within the box,
// inside a word too, with nothing added to it (MessageText.h); a text longer than a screen
// holds is shown shortened, and in full under the details button (LongTextView.h). Enter and
// Space press OK whatever was clicked, and Ctrl+C copies the whole text.
void ShowErrorBox(QWidget* owner, const QString& caption, const QString& text);
