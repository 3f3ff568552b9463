#pragma once

// Makes assistive technology read the error box's texts as they are: the message as a static
// text named by the message, and the details of a long one as read-only text, each with the
// text interface (its characters, their places and the mouse's selection), and neither with
// the inner parts of the scrolling widget it is drawn on. Called before the first box.
void InstallBoxTextAccessibility();
