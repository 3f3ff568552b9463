#pragma once

class QWidget;

// Makes sure the main window opens with the focus on X11, which a window manager can fail to
// give it (xfwm4 just after its start). Once the first frame is on the screen, a window still
// not active asks the window manager to activate it, with the time its native window was made,
// so that it takes no focus from anything the user went to since. Does nothing off X11.
void ActivateOnceShown(QWidget* window);
