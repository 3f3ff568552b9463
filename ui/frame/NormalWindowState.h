#pragma once

class QWidget;

// Takes the top-level `window` out of the maximized and full-screen states, back to its
// normal geometry. On X11 it asks the window manager to remove them (_NET_WM_STATE): Qt asks
// for nothing when the window manager set a state on its own, as Qt had not asked for it.
// Elsewhere Qt does it, which on Wayland unsets the states with the compositor.
void LeaveMaximizedAndFullScreen(QWidget* window);
