#pragma once

// Makes assistive technology know the error box as the modal alert it is, its message its
// value, as Qt's own interface for a message box tells it, and modal besides, which Qt's does
// not say. Called before the first box.
void InstallBoxAccessibility();
