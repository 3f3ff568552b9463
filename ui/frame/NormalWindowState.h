#pragma once

class QWidget;

// Keeps the top-level `window` out of the maximized and full-screen states, back to its normal
// geometry at once whenever a window manager or compositor puts it into one (its own keys, its
// edge rules, a request of another program). On X11 it watches the window's _NET_WM_STATE and
// asks the window manager to remove each such state, a maximize in one direction alone too:
// Qt names only both directions together maximized, and asks for nothing when the window
// manager set a state on its own, as Qt had not asked for it. Elsewhere Qt's state is the
// compositor's, and Qt unsets it, which on Wayland unsets it with the compositor.
void KeepNormalWindowState(QWidget* window);
