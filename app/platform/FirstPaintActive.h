#pragma once

class QWidget;

// Paints the top-level `window` first as the user will see it settled. A window manager
// activates a new window a few milliseconds after it maps, once the window has already
// painted itself inactive: the caption would show inactive and the first field without its
// focus, then change. On X11, with a window manager running, the window's first exposure is
// held until the window is active, or at most kLongestHold (FirstPaintActive.cpp), and the
// window is then painted whole, once. Does nothing off X11.
void PaintFirstWhenActive(QWidget* window);
