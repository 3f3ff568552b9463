#pragma once

#include <functional>

class QWidget;

// Calls `then` once, when the first frame of the top-level `window` is on the screen: after
// Qt has painted and flushed its first exposure. Work that the first frame does not need
// waits for this, so that it costs no start-up; nothing can be typed before that frame.
void AfterFirstFrame(QWidget* window, std::function<void()> then);
