#pragma once

class QWindow;

// Tells the window system that `window`, a frameless Qt window, draws its own caption bar
// and border, yet may still be moved, resized, minimized and closed through the window
// manager (its keys, the taskbar's menu, a close request), though never maximized. On X11
// Qt's own _MOTIF_WM_HINTS and _NET_WM_WINDOW_TYPE say otherwise, so they are overwritten
// at once and whenever Qt writes them anew, for as long as `window` lives; calling it again
// changes nothing. Does nothing off X11 or before the native window exists.
void KeepUndecoratedHint(QWindow* window);
