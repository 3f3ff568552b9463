#pragma once

#include <QPoint>
#include <QRect>

// Where a window designed at `frame` (its outer frame) opens on `screen`: at its designed
// place wherever it fits there whole; where it does not, moved up and left no more than it
// takes to be whole on the screen, and to the screen's top-left corner along a side longer
// than the screen's. The whole screen counts, panels included, so that the designed place
// holds wherever the screen itself holds the window, as it always did.
QPoint KeptOnScreen(const QRect& frame, const QRect& screen);

// The screen that holds `place`, or the primary screen when none does; empty without one.
QRect ScreenGeometryAt(const QPoint& place);
