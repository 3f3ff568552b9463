#pragma once

#include <QPoint>
#include <QRect>

// Where a window designed at `frame` (its outer frame) opens on a screen whose area for
// windows is `screen`: at its designed place wherever it fits there whole; where it does not,
// moved up and left no more than it takes to be whole on the screen, and to the screen's
// top-left corner along a side longer than the screen's.
QPoint KeptOnScreen(const QRect& frame, const QRect& screen);

// The area for windows of the screen that holds `place`, or of the primary screen when none
// does; empty without a screen.
QRect ScreenAreaAt(const QPoint& place);
