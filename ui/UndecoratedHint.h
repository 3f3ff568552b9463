#pragma once

class QWindow;

// Tells the window system that `window`, a frameless Qt window, draws its own caption bar
// and border, yet may still be moved, resized, minimized and closed through the window
// manager (its keys, the taskbar's menu, a close request), though never maximized.
//
// On X11, Qt's hint for a frameless window allows every function, maximize included, and no
// window flag says otherwise; Qt also gives it KDE's override type besides the normal one,
// which some window managers take to forbid moving and resizing. The _MOTIF_WM_HINTS and
// _NET_WM_WINDOW_TYPE properties that Qt writes are overwritten here at once, and again
// whenever Qt writes them anew (on new flags, or when it re-creates the X window as it shows
// it), for as long as `window` lives. Calling it again for the same window changes nothing.
//
// On Wayland there is nothing to add: for a frameless window Qt draws no decoration and
// withdraws from the compositor's decoration protocol, which then leaves the decoration to
// the client, so no compositor draws a caption of its own. Does nothing off X11 or before
// the native window exists.
void KeepUndecoratedHint(QWindow* window);
