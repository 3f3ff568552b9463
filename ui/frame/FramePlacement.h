#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

// Where a window designed at `frame` (its outer frame) opens on `screen`: at its designed
// place wherever it fits there whole; where it does not, moved up and left no more than it
// takes to be whole on the screen, and to the screen's top-left corner along a side longer
// than the screen's. The whole screen counts, panels included, so that the designed place
// holds wherever the screen itself holds the window, as it always did.
QPoint KeptOnScreen(const QRect& frame, const QRect& screen);

// The screen that holds `place`, or the primary screen when none does; empty without one.
QRect ScreenGeometryAt(const QPoint& place);

// The frame a window manager draws round the shown top-level `window`, as its margins. On X11
// that is the frame the window manager announces (_NET_FRAME_EXTENTS), none when it announces
// none: a window manager may hold the window in a larger window of its own without drawing
// anything there (weston's keeps a margin for a shadow all round), which Qt's own frame
// geometry counts as a frame. Elsewhere, Qt's frame geometry.
QMargins WindowManagerFrame(QWidget* window);
