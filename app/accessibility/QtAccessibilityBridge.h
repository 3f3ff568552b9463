#pragma once

#include <QDBusConnection>

class QAccessibleInterface;
class QDBusVirtualObject;
class QObject;
class QSpiAccessibleBridge;

// Qt's accessibility bridge to the Linux accessibility bus, which Qt names only in its private
// headers, and the parts of it the program reaches, which Qt names nowhere: every reliance on
// Qt's internals for accessibility is here, each listed in docs/desktops.md with the Qt version
// it was read from. Where one no longer holds on the running Qt, the call that needs it warns
// once, naming it, so that the suites, which fail on a warning, say what changed. Empty where
// the platform has no bridge (the offscreen platform).
class QtAccessibilityBridge {
  public:
    // The running application's bridge.
    QtAccessibilityBridge();

    explicit operator bool() const { return bridge_ != nullptr; }

    // The bridge's connection to the accessibility bus.
    QDBusConnection connection() const;
    // The bridge itself, as the owner of what stands beside it.
    QObject* object() const;

    // Has the bridge's watch of the bus read the bus's status again, as it does when the bus
    // appears, and so join or leave the bus; false where no such watch is found.
    bool rereadStatus() const;
    // Tells the bridge that assistive technology is wanted, as its watch does.
    void enable() const;
    // The bridge's object on the bus, which serves every accessible object; null where none
    // is found.
    QDBusVirtualObject* adaptor() const;
    // Where that object is on the bus, and the accessible object it serves at `path` under
    // it; null for a path that names none.
    static const QString kAdaptorPath;
    static QAccessibleInterface* accessibleAt(const QString& path);

  private:
    QSpiAccessibleBridge* bridge_;
};
