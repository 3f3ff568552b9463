#pragma once

class QSpiAccessibleBridge;

// Qt's accessibility bridge to the Linux accessibility bus, which Qt names only in its private
// headers; null where the platform has none (the offscreen platform).
QSpiAccessibleBridge* QtAccessibilityBridge();
