#include "QtAccessibilityBridge.h"

#include <private/qguiapplication_p.h>
#include <private/qspiaccessiblebridge_p.h>
#include <qpa/qplatformintegration.h>

QSpiAccessibleBridge* QtAccessibilityBridge() {
    QPlatformIntegration* integration = QGuiApplicationPrivate::platformIntegration();
    return qobject_cast<QSpiAccessibleBridge*>(
        integration ? dynamic_cast<QObject*>(integration->accessibility()) : nullptr);
}
