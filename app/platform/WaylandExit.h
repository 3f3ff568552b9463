#pragma once

// The end of the program once its message loop is over, on Wayland.
//
// Qt's Wayland client (6.4) can hang as the application object takes its connection down: it
// stops its two event threads one after the other, and should the first stop while a read it
// was handed is still prepared, the second waits in that read for ever. Under load this kept
// one program in a few from ending on SIGTERM. Once the loop is over there is nothing left to
// save, and the compositor frees the window when the connection closes, so on Wayland the
// program ends there with `code`, leaving the application object as it is. Elsewhere this
// returns, and the program ends as usual.
void EndNowOnWayland(int code);
