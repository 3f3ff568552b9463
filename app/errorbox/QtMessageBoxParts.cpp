/*
 * Looks up parts inside a Qt message box by type or object name on each call, logging a warning
 * and returning null for one that is not there.
 */
#include "QtMessageBoxParts.h"

#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QTextEdit>

namespace {

template <typename Part> Part* found(Part* part, const char* what) {
    if (!part)
        qWarning("Qt's message box is not as read from Qt 6.4.2: it has no %s", what);
    return part;
}

} // namespace

QGridLayout* QtMessageBoxParts::grid() const {
    return found(qobject_cast<QGridLayout*>(box_.layout()), "grid layout");
}

QLabel* QtMessageBoxParts::label() const {
    return found(box_.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")),
                 "label named qt_msgbox_label");
}

const QLabel* QtMessageBoxParts::icon() const {
    return found(box_.findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label")),
                 "label named qt_msgboxex_icon_label");
}

// Takes a text edit by type alone, so it has to be called before another one, such as MessageText,
// is added to the box.
QTextEdit* QtMessageBoxParts::details() const {
    return found(box_.findChild<QTextEdit*>(), "text view of its details");
}
