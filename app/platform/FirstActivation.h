#pragma once

class QWidget;

// Makes sure the main window opens with the focus on X11, as the window manager means it to.
//
// xfwm4 focuses a new window with the time of the last event it handled, and the X server
// drops a focus change older than the last one: just after its start xfwm4 has handed the
// focus to a window of its own later than any event it has seen, and so opens the first
// window after it without the focus. Once the window's first frame is on the screen,
// if the window is still not active, it asks the window manager to activate it, giving as the
// time of the request the time its native window was made. A window manager that holds back
// windows of a launch the user has since turned away from judges by that time, and so does the
// X server: the window takes no focus from anything the user went to after it was made.
// Does nothing off X11.
void ActivateOnceShown(QWidget* window);
