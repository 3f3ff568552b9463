/*
 * Shows a message in a read-only text edit without scroll bars and tells the layout how much room
 * it needs. Sizes come from a throwaway document set up like the shown one, laid out unwrapped for
 * the width and wrapped for the height.
 */
#include "MessageText.h"

#include <QTextDocument>

#include <cmath>
#include <memory>

namespace {

// Rounds up, since a width of 120.3 cut to 120 could wrap the longest line.
int ceiled(qreal value) {
    return static_cast<int>(std::ceil(value));
}

} // namespace

MessageText::MessageText(const QString& text, QWidget* parent) : QTextEdit(parent), text_(text) {
    setObjectName(QStringLiteral("message"));
    setReadOnly(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setFocusPolicy(Qt::NoFocus);
    setUndoRedoEnabled(false);
    // Drawn as a caption is, on the box's own background, flush with the icon.
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(0);
    setPlainText(text);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void MessageText::setWidest(int widest) {
    widest_ = widest;
    // Makes the layout ask for the size hint again, which depends on widest_.
    updateGeometry();
}

// Measured on a copy, so that the shown text keeps the width it is laid out at.
std::unique_ptr<QTextDocument> MessageText::measured(int width) const {
    auto copy = std::make_unique<QTextDocument>();
    copy->setDefaultFont(font());
    copy->setDocumentMargin(0);
    copy->setDefaultTextOption(document()->defaultTextOption());
    copy->setPlainText(text_);
    copy->setTextWidth(width);
    return copy;
}

QSize MessageText::sizeHint() const {
    // A text width of -1 means no wrapping. A longest line of 620 with widest_ at 430 gives 430,
    // and the height is then measured at 430.
    const int width = qMin(ceiled(measured(-1)->idealWidth()), widest_);
    return {width, heightForWidth(width)};
}

QSize MessageText::minimumSizeHint() const {
    return sizeHint();
}

int MessageText::heightForWidth(int width) const {
    return ceiled(measured(width)->size().height());
}
