#include "ErrorBox.h"

#include <QMessageBox>
#include <QTextEdit>

namespace {

// Beyond this many characters a message takes Qt's box long to lay out, and more lines than
// a screen holds; the box then shows this many characters from each end.
constexpr qsizetype kLongestShownWhole = 1000;
constexpr qsizetype kShownFromEachEnd = 300;

QString shortened(const QString& text) {
    qsizetype headEnd = kShownFromEachEnd;
    qsizetype tailStart = text.size() - kShownFromEachEnd;
    if (text.at(headEnd - 1).isHighSurrogate())
        --headEnd;
    if (text.at(tailStart).isLowSurrogate())
        ++tailStart;
    return text.first(headEnd) + QChar(0x2026) + text.sliced(tailStart);
}

} // namespace

QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void ShowErrorBox(QWidget* owner, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, QString(), QMessageBox::Ok, owner);
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    if (text.size() <= kLongestShownWhole) {
        box.setText(text);
    } else {
        box.setText(shortened(text));
        box.setDetailedText(text);
        // Wrapping one word of a million characters takes Qt minutes; as a single line the
        // details are laid out at once and scroll sideways.
        if (QTextEdit* details = box.findChild<QTextEdit*>())
            details->setLineWrapMode(QTextEdit::NoWrap);
    }
    box.exec();
}
