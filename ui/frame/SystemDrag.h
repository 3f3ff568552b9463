#pragma once

#include <qnamespace.h>

class QMouseEvent;
class QWidget;

// Hands the drag that the first-button press `press` on `window` begins over to the window
// manager: a move of the window when `edges` is empty, a resize by those edges otherwise.
//
// On X11 the request names the press's own place on the screen, where the window manager
// measures the drag from. Qt's own request names where the pointer was last seen instead,
// which on a busy machine, the press handled late, is already some way along the drag: the
// window then lags the pointer by that much, the point pressed no longer under it. A press
// from a touch screen, and any platform but X11, keep Qt's own way.
void StartSystemDrag(QWidget* window, const QMouseEvent& press, Qt::Edges edges);
