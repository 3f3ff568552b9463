#include "ErrorBox.h"

#include "BoxAccessibility.h"
#include "BoxTextAccessibility.h"
#include "LongTextView.h"
#include "MessageText.h"
#include "QtMessageBoxParts.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

#include <memory>
#include <vector>

namespace {

// Beyond this many characters a message takes more lines than a screen holds at the box's
// width; the box then shows this many characters from each end.
constexpr qsizetype kLongestShownWhole = 1000;
constexpr qsizetype kShownFromEachEnd = 300;
// Qt's box leaves this much room between the icon and the text; the text is never narrower
// than the other width, whatever the screen.
constexpr int kIndentBesideIcon = 7;
constexpr int kNarrowestText = 100;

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

// Takes a widget of Qt's box, which the box's own widget has replaced, out of the box and so
// out of what assistive technology reads of it; Qt keeps pointing at it, so it lives on, hidden,
// as long as the box does.
void takeOutOfBox(QWidget* replaced, std::vector<std::unique_ptr<QWidget>>& keep) {
    replaced->setParent(nullptr);
    keep.emplace_back(replaced);
}

} // namespace

QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}

void ShowErrorBox(QWidget* owner, const QString& caption, const QString& text) {
    InstallBoxAccessibility();
    InstallBoxTextAccessibility();
    std::vector<std::unique_ptr<QWidget>> replaced;
    QMessageBox box(QMessageBox::Critical, caption, QString(), QMessageBox::Ok, owner);
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    const bool whole = text.size() <= kLongestShownWhole;
    const QString shown = whole ? text : shortened(text);
    // The box's text is what assistive technology reads as the box's own.
    box.setText(shown);
    const QtMessageBoxParts qt(box);
    if (!whole) {
        // Qt's details button and the place it shows and hides; the text is shown by a view
        // that lays out only what is in view, since Qt's text widgets take seconds to lay out
        // millions of characters.
        box.setDetailedText(QStringLiteral(" "));
        if (QTextEdit* qtDetails = qt.details()) {
            auto* details = new LongTextView(text, qtDetails->parentWidget());
            details->setFixedHeight(qtDetails->maximumHeight());
            details->setFocusPolicy(Qt::TabFocus);
            delete qtDetails->parentWidget()->layout()->replaceWidget(qtDetails, details);
            takeOutOfBox(qtDetails, replaced);
        }
    }
    // Qt's label wraps only between words, and cuts a word wider than itself at its edge: the
    // message is shown by a text of the box's own in its place. Qt lays the box out anew on
    // setting its details, so the label is replaced after.
    QGridLayout* grid = qt.grid();
    QLabel* label = qt.label();
    const QLabel* icon = qt.icon();
    if (grid && label && icon) {
        auto* message = new MessageText(shown, &box);
        delete grid->replaceWidget(label, message);
        takeOutOfBox(label, replaced);
        // As wide as Qt lets a box of a long text be, with the icon and the box's margins.
        const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
        const QMargins margins = grid->contentsMargins();
        const int besideText = margins.left() + margins.right() + icon->sizeHint().width() +
                               kIndentBesideIcon + 2 * qMax(grid->horizontalSpacing(), 0);
        message->setWidest(
            qMax(qMin(screen->availableGeometry().width() / 2, 500) - besideText, kNarrowestText));
    }
    // A click selects the text or opens the details but leaves the focus on OK, so Enter and
    // Space still close the box; the details button is reached with Tab.
    const QAbstractButton* ok = box.button(QMessageBox::Ok);
    for (QPushButton* button : box.findChildren<QPushButton*>()) {
        if (button != ok) {
            button->setAutoDefault(false);
            button->setFocusPolicy(Qt::TabFocus);
        }
    }
    // Qt's row of buttons hands the focus on to OK, and so reports it focused too, though it
    // takes no focus itself: a screen reader joining while the box is up would land there.
    // Nothing gives the row the focus, which OK takes on its own.
    if (auto* row = box.findChild<QDialogButtonBox*>())
        row->setFocusProxy(nullptr);
    CopyWholeText copy(&box, text);
    box.exec();
}
