#pragma once

#include <QAccessible>
#include <QObject>

// Gives assistive technology an `Interface`, made from the object, for every object of class
// `Control` or of a class derived from it, in place of the one Qt would make for its base
// class. A control's constructor calls this; the factory is installed the first time.
template <class Control, class Interface> void InstallAccessibleInterface() {
    static const bool installed = [] {
        QAccessible::installFactory([](const QString&, QObject* object) -> QAccessibleInterface* {
            if (auto* control = qobject_cast<Control*>(object))
                return new Interface(control);
            return nullptr;
        });
        return true;
    }();
    Q_UNUSED(installed);
}
