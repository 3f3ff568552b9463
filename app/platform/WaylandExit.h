#pragma once

// The end of the program once its message loop is over. On Wayland it ends there with `code`,
// leaving the application object as it is: Qt 6.4's Wayland client can hang taking its
// connection down, and nothing is left to save. Elsewhere this returns.
void EndNowOnWayland(int code);
