#pragma once

class QWindow;

// Tells an X11 window manager that `window` has a sizable border and a caption bar with no
// button and no window menu on it, yet may still be moved, resized, minimized and closed (from
// the taskbar, Alt+F4 or a close request), though never maximized. Qt ties each caption
// button to the function it performs, so its own window flags cannot say this: the
// _MOTIF_WM_HINTS property that Qt writes is overwritten here at once, and again whenever Qt
// writes it anew (on new flags, or when it re-creates the X window as it shows it), for as long
// as `window` lives. Calling it again for the same window changes nothing. Does nothing off X11
// or before the native window exists.
void KeepButtonlessCaptionBar(QWindow* window);
