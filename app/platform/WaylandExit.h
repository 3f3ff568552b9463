#pragma once

class QWidget;

// The end of the program on Wayland, where Qt 6.4's Wayland client is unsafe to take down:
// it can hang taking its connection down, and taking a window's surface down while frames for
// it are still in flight it can release a Wayland object twice, which aborts the program.
// Nothing is left to save at the end, and the compositor frees the window when the connection
// closes, so the program ends without either. Elsewhere these do nothing.

// Ends the program with 0 as soon as `window`, the main window, closes, before Qt takes its
// surface down. The program's windows take every close.
void EndAtCloseOnWayland(QWidget* window);

// Ends the program with `code` once its message loop is over, leaving the application object
// as it is.
void EndNowOnWayland(int code);
