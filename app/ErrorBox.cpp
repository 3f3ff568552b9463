#include "ErrorBox.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// Beyond this many characters a message takes Qt's box long to lay out, and more lines than
// a screen holds at the box's width; the box then shows this many characters from each end.
constexpr qsizetype kLongestShownWhole = 1000;
constexpr qsizetype kShownFromEachEnd = 300;
// A run without a break longer than this may be wider than the box: it may wrap anywhere.
constexpr qsizetype kLongestUnbrokenRun = 20;

constexpr QChar kZeroWidthSpace(0x200B);

QString shortened(const QString& text) {
    qsizetype headEnd = kShownFromEachEnd;
    qsizetype tailStart = text.size() - kShownFromEachEnd;
    // Never split a character outside the basic plane into halves that show as boxes.
    if (text.at(headEnd - 1).isHighSurrogate())
        --headEnd;
    if (text.at(tailStart).isLowSurrogate())
        ++tailStart;
    return text.first(headEnd) + QChar(0x2026) + text.sliced(tailStart);
}

// Qt's box wraps only between words, and cuts a word wider than itself at its edge. A
// zero-width space after each character of a long run lets the run wrap at any character.
QString breakableAnywhere(const QString& text) {
    QString shown;
    shown.reserve(text.size() * 2);
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !text.at(i).isSpace())
            continue;
        const QStringView run = QStringView(text).sliced(runStart, i - runStart);
        if (run.size() <= kLongestUnbrokenRun) {
            shown += run;
        } else {
            for (qsizetype k = 0; k < run.size(); ++k) {
                shown += run.at(k);
                if (!run.at(k).isHighSurrogate())
                    shown += kZeroWidthSpace;
            }
        }
        if (i < text.size())
            shown += text.at(i);
        runStart = i + 1;
    }
    return shown;
}

// Ctrl+C anywhere in the box copies the message as it was raised, whole, rather than Qt's
// framed copy of the shown, possibly shortened, text.
class CopyWholeText : public QObject {
  public:
    CopyWholeText(QMessageBox* box, const QString& text) : text_(text) {
        box->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress ||
            !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
            return false;
        QGuiApplication::clipboard()->setText(text_);
        return true;
    }

  private:
    QString text_;
};

// A document layout that lays out nothing: the document holds its text, and no line of it
// is shaped or measured.
class NoLayout : public QAbstractTextDocumentLayout {
  public:
    using QAbstractTextDocumentLayout::QAbstractTextDocumentLayout;

    void draw(QPainter*, const PaintContext&) override {}
    int hitTest(const QPointF&, Qt::HitTestAccuracy) const override { return -1; }
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override { return {}; }
    QRectF frameBoundingRect(QTextFrame*) const override { return {}; }
    QRectF blockBoundingRect(const QTextBlock&) const override { return {}; }

  protected:
    void documentChanged(int, int, int) override {}
};

// Keeps a text edit's document unlaid out until the edit is first shown, when it gets the
// standard layout back.
class LayoutWhenShown : public QObject {
  public:
    explicit LayoutWhenShown(QTextEdit* edit) : QObject(edit) {
        edit->document()->setDocumentLayout(new NoLayout(edit->document()));
        edit->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* edit = static_cast<QTextEdit*>(watched);
            edit->removeEventFilter(this);
            // Without a layout of its own the document makes its standard one.
            edit->document()->setDocumentLayout(nullptr);
            edit->document()->documentLayout();
        }
        return false;
    }
};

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
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    const bool whole = text.size() <= kLongestShownWhole;
    box.setText(breakableAnywhere(whole ? text : shortened(text)));
    if (!whole) {
        // Wrapping one word of a million characters takes Qt minutes; as a single line the
        // details are laid out at once and scroll sideways. Even so, laying out millions of
        // characters takes seconds: the details, hidden until asked for, are set to wrap
        // nothing while still empty, and left without a page, so that they hold the text
        // unlaid out until they are first shown.
        box.setDetailedText(QStringLiteral(" "));
        if (QTextEdit* details = box.findChild<QTextEdit*>()) {
            details->setLineWrapMode(QTextEdit::NoWrap);
            details->setFocusPolicy(Qt::TabFocus);
            new LayoutWhenShown(details);
        }
        box.setDetailedText(text);
    }
    // A click selects the text or opens the details but leaves the focus on OK, so Enter and
    // Space still close the box; the details button is reached with Tab.
    if (QLabel* shown = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        shown->setFocusPolicy(Qt::NoFocus);
    const QAbstractButton* ok = box.button(QMessageBox::Ok);
    for (QPushButton* button : box.findChildren<QPushButton*>()) {
        if (button != ok) {
            button->setAutoDefault(false);
            button->setFocusPolicy(Qt::TabFocus);
        }
    }
    CopyWholeText copy(&box, text);
    box.exec();
}
