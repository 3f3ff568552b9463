// The application around the window, set up as the program's entry sets it up: the title,
// the error box, the decimal separator of the user's locale, the window system in a Wayland
// session, and the exit code, also at log-off. The desktop's regional format is
// tst_DesktopRegion's.

#include "QtTestSupport.h"

#include "DecimalSeparator.h"
#include "ErrorBox.h"
#include "LongTextView.h"
#include "MessageText.h"
#include "PlatformStart.h"
#include "Startup.h"
#include "TApplication.h"
#include "Unit1.h"
#include "WindowSystem.h"

#include <QAccessible>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QTranslator>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include <csignal>

namespace {

// What the application's modal box showed.
struct SeenBox {
    bool shown = false;
    // The text shown, and the box's own, which assistive technology reads as the box's.
    QString text;
    QString boxText;
    const QObject* message = nullptr;
    QString title;
    QString details;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    Qt::WindowModality modality = Qt::NonModal;
    QWidget* owner = nullptr;
    bool grabbedMouse = true;
    // The message's every line fits its place, and the box the screen.
    bool fits = false;
    // The lines the message is laid out in, and the box's width.
    int messageLines = 0;
    int width = 0;
    // What assistive technology meets in the box: the parts that hold the message as their
    // name or text, and the parts that are not showing.
    QList<const QObject*> readingMessage;
    QStringList hiddenParts;
};

// Walks the accessibility tree below `parent`, recording into `seen`.
void readTree(QAccessibleInterface* parent, const QString& message, SeenBox& seen) {
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* part = parent->child(i);
        QAccessibleTextInterface* text = part->textInterface();
        if (part->text(QAccessible::Name) == message || (text && text->text(0, -1) == message))
            seen.readingMessage << part->object();
        if (auto* widget = qobject_cast<QWidget*>(part->object()); widget && !widget->isVisible())
            seen.hiddenParts << widget->metaObject()->className();
        readTree(part, message, seen);
    }
}

void pressOk(QMessageBox* box) {
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
}

// Waits, inside the box's own event loop, for the application's modal box, records it and
// closes it with `close`, by default pressing its OK button. Gives up after ten seconds.
class BoxCloser : public QObject {
  public:
    explicit BoxCloser(SeenBox& seen, std::function<void(QMessageBox*)> close = pressOk)
        : seen_(seen), close_(std::move(close)) {
        connect(&poll_, &QTimer::timeout, this, &BoxCloser::poll);
        poll_.start(10);
        waited_.start();
    }

  private:
    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isActiveWindow()) {
            if (waited_.hasExpired(10'000))
                poll_.stop();
            return;
        }
        poll_.stop();
        seen_.shown = true;
        const auto* message = box->findChild<MessageText*>();
        seen_.text = message ? message->toPlainText() : QStringLiteral("(no message shown)");
        seen_.message = message;
        seen_.width = box->frameGeometry().width();
        if (message) {
            const QTextDocument* laidOut = message->document();
            for (QTextBlock block = laidOut->begin(); block.isValid(); block = block.next())
                seen_.messageLines += block.layout()->lineCount();
        }
        seen_.boxText = box->text();
        readTree(QAccessible::queryAccessibleInterface(box), box->text(), seen_);
        seen_.title = box->windowTitle();
        if (const auto* details = box->findChild<LongTextView*>())
            seen_.details = details->text();
        seen_.icon = box->icon();
        seen_.modality = box->windowModality();
        seen_.owner = box->parentWidget();
        seen_.grabbedMouse = QWidget::mouseGrabber() != nullptr;
        for (QAbstractButton* button : box->buttons())
            seen_.buttons << button->text();
        seen_.fits = message && message->isVisible() &&
                     message->minimumSizeHint().width() <= message->width() &&
                     message->heightForWidth(message->width()) <= message->height() &&
                     box->screen()->availableSize().expandedTo(box->frameGeometry().size()) ==
                         box->screen()->availableSize();
        close_(box);
    }

    SeenBox& seen_;
    std::function<void(QMessageBox*)> close_;
    QTimer poll_;
    QElapsedTimer waited_;
};

// The width of Qt's own box, as the application's is made, for `text` in a plain label;
// the window is active again after it.
int qtBoxWidth(const QString& text) {
    int width = 0;
    {
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Интерполяция"), QString(),
                        QMessageBox::Ok, Form1);
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
        box.show();
        width = box.frameGeometry().width();
    }
    Form1->activateWindow();
    if (!QTest::qWaitFor([] { return Form1->isActiveWindow(); }))
        QTest::qFail("the window is not active again after Qt's own box", __FILE__, __LINE__);
    return width;
}

SeenBox clickShowingBox(QWidget* button, std::function<void(QMessageBox*)> close = pressOk) {
    SeenBox seen;
    BoxCloser closer(seen, std::move(close));
    QTest::mouseClick(button, Qt::LeftButton);
    return seen;
}

// Whether SIGINT came ignored, as to a background job of a non-interactive shell; the
// program then leaves it so.
bool sigintInheritedIgnored = false;

// Whether the process catches SIGTERM, from the signals its /proc status says it catches.
bool catchesTerminationSignal(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:"))
            return line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1) & 1;
    }
    return false;
}

} // namespace

class ApplicationTest : public QObject {
    Q_OBJECT

    TApplication& application;

    void setFields(const QStringList& texts) {
        TEdit* fields[] = {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4, Form1->Edit5};
        for (int i = 0; i < 5; ++i)
            fields[i]->SetText(texts[i]);
    }
    void showWindowAnew() {
        Form1->show();
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        setFields(QStringList(5, QStringLiteral("0")));
        Form1->Label1->SetText(QStringLiteral("Label1"));
        Form1->Edit1->setFocus(Qt::TabFocusReason);
    }

    // How the window's controls are drawn: the fields and captions as they look, and the
    // colour of the buttons' texts (the style draws a disabled button's bevel flat).
    static QList<QImage> looks() {
        QList<QImage> shown;
        for (QWidget* control : Form1->ClientArea()->findChildren<QWidget*>()) {
            if (auto* button = qobject_cast<TButton*>(control)) {
                QImage text(1, 1, QImage::Format_RGB32);
                text.fill(button->palette().color(QPalette::ButtonText));
                shown << text;
            } else {
                shown << control->grab().toImage();
            }
        }
        return shown;
    }

  public:
    explicit ApplicationTest(TApplication& application) : application(application) {}

  private slots:
    void init() {
        FailOnQtWarnings();
        showWindowAnew();
    }

    void titleAndMainWindow() {
        QCOMPARE(application.Title(), QStringLiteral("Интерполяция"));
        QCOMPARE(application.MainForm(), Form1);
        QCOMPARE(Form1->windowTitle(), QStringLiteral("Интерполяция"));
    }

    // Taskbars and docks match a running window to its launcher by the desktop file name
    // the window gives them (on Wayland its app id): it must name the launcher installed.
    void desktopFileNameNamesTheLauncher() {
        const QString name = QGuiApplication::desktopFileName();
        QVERIFY2(!name.isEmpty(), "the window gives the desktop no desktop file name");
        const QString launcher = QStringLiteral(LAUNCHER_DIR "/") + name + ".desktop";
        QVERIFY2(QFile::exists(launcher), qPrintable(launcher + " is no launcher"));
    }

    void errorBoxText_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter gains a period") << "Invalid floating point operation"
                                               << "Invalid floating point operation.";
        QTest::newRow("period kept") << "done."
                                     << "done.";
        QTest::newRow("empty stays empty") << ""
                                           << "";
        QTest::newRow("'-', below '.'") << "minus -"
                                        << "minus -";
        QTest::newRow("'/', just above '.'") << "slash /"
                                             << "slash /.";
        QTest::newRow("Cyrillic letter") << QStringLiteral("ошибка") << QStringLiteral("ошибка.");
    }
    void errorBoxText() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ErrorBoxText(message), shown);
    }

    void errorBoxForEachFailure_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("text");
        QTest::newRow("EInvalidOp") << QStringList(5, "0") << "Invalid floating point operation.";
        QTest::newRow("EZeroDivide")
            << QStringList{"2", "0", "2", "1", "3"} << "Floating point division by zero.";
        QTest::newRow("EOverflow")
            << QStringList{"0", "1", "2", "-1e400", "1"} << "Floating point overflow.";
        QTest::newRow("EConvertError")
            << QStringList{"0", "1", "2", "0", "x"} << "'x' is not a valid floating point value.";
        QTest::newRow("EConvertError, non-ASCII")
            << QStringList{QStringLiteral("ноль €"), "1", "2", "0", "1"}
            << QStringLiteral("'ноль €' is not a valid floating point value.");
        // Shown as rich text, the markup would vanish and the rest turn bold.
        QTest::newRow("EConvertError, markup shown as typed")
            << QStringList{"0", "1", "2", "0", "<b>1</b>&amp;"}
            << "'<b>1</b>&amp;' is not a valid floating point value.";
    }
    void errorBoxForEachFailure() {
        QFETCH(QStringList, texts);
        QFETCH(QString, text);
        const int qtWidth = qtBoxWidth(text);
        setFields(texts);
        const SeenBox box = clickShowingBox(Form1->Button4);
        QVERIFY(box.shown);
        QCOMPARE(box.text, text);
        QCOMPARE(box.boxText, text);
        QCOMPARE(box.readingMessage, QList<const QObject*>{box.message});
        // On one line, in a box as wide as Qt's own for the text.
        QCOMPARE(box.messageLines, 1);
        QCOMPARE(box.width, qtWidth);
        QCOMPARE(box.hiddenParts, QStringList());
        QCOMPARE(box.title, QStringLiteral("Интерполяция"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QStringList{"OK"});
        QCOMPARE(box.modality, Qt::ApplicationModal);
        QCOMPARE(box.owner, Form1);
        QTRY_COMPARE(QApplication::activeWindow(), Form1);
        QTRY_COMPARE(QApplication::focusWidget(), Form1->Button4);
        QCOMPARE(Form1->Label1->Text(), QStringLiteral("Label1"));
    }

    // Under the box the window takes no input from any source and tells assistive
    // technology its controls are not enabled, yet it looks as any inactive window does.
    void windowUnderBoxTakesNoInput() {
        QWidget* const buttons[] = {Form1->Button1, Form1->Button4, Form1->Button3};
        QList<QImage> underBox;
        QStringList enabledUnderBox;
        int boxesUnderBox = 0;
        // A control that holds the mouse would take the clicks meant for the box.
        for (int grabAndRelease = 0; grabAndRelease < 2; ++grabAndRelease)
            QTest::ignoreMessage(QtWarningMsg, "This plugin does not support grabbing the mouse");
        Form1->Button1->grabMouse();
        QStringList typed;
        QStringList editedUnderBox;
        const SeenBox box = clickShowingBox(Form1->Button4, [&](QMessageBox* shown) {
            for (TEdit* field : Form1->findChildren<TEdit*>()) {
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
                if (!accessible->state().disabled)
                    enabledUnderBox << field->objectName();
                // Every edit, caret move and selection from assistive technology is refused.
                typed << field->Text() + u'|' + QString::number(field->CaretPosition());
                QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
                editable->replaceText(0, 1, QStringLiteral("9"));
                editable->insertText(0, QStringLiteral("9"));
                editable->deleteText(0, 1);
                accessible->setText(QAccessible::Value, QStringLiteral("9"));
                accessible->textInterface()->setCursorPosition(0);
                accessible->textInterface()->setSelection(0, 0, 1);
                editedUnderBox << field->Text() + u'|' + QString::number(field->CaretPosition());
            }
            for (QWidget* button : buttons) {
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(button);
                if (!accessible->state().disabled)
                    enabledUnderBox << button->objectName();
                accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                static_cast<QAbstractButton*>(button)->click();
            }
            QTest::qWait(200); // a press from assistive technology clicks 100 ms later
            const QWidgetList windows = QApplication::topLevelWidgets();
            boxesUnderBox = int(std::count_if(windows.begin(), windows.end(), [](QWidget* w) {
                return qobject_cast<QMessageBox*>(w) && w->isVisible();
            }));
            underBox = looks();
            pressOk(shown);
        });
        QVERIFY(box.shown);
        QCOMPARE(box.grabbedMouse, false);
        QCOMPARE(enabledUnderBox, QStringList());
        QCOMPARE(editedUnderBox, typed);
        QCOMPARE(boxesUnderBox, 1);
        QVERIFY(Form1->isVisible());
        QCOMPARE(Form1->Label1->Text(), QStringLiteral("Label1"));
        for (QWidget* button : buttons)
            QVERIFY(!QAccessible::queryAccessibleInterface(button)->state().disabled);

        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QCOMPARE(looks(), underBox);
    }

    // Pressed through assistive technology, the request fails while a field has the focus;
    // the focus comes back to the field with its selection as it was.
    void focusBackWhereItWas() {
        Form1->Edit2->SetText(QStringLiteral("12345"));
        Form1->Edit2->setFocus(Qt::TabFocusReason);
        Form1->Edit2->Select(1, 3);
        SeenBox box;
        {
            BoxCloser closer(box);
            QAccessible::queryAccessibleInterface(Form1->Button4)
                ->actionInterface()
                ->doAction(QAccessibleActionInterface::pressAction());
            QTRY_VERIFY(box.shown);
        }
        QTRY_COMPARE(QApplication::focusWidget(), Form1->Edit2);
        QCOMPARE(Form1->Edit2->SelText(), QStringLiteral("23"));
    }

    void enterRepeatsRequestAfterBox() {
        QVERIFY(clickShowingBox(Form1->Button4).shown);
        QTRY_COMPARE(QApplication::focusWidget(), Form1->Button4);
        SeenBox again;
        {
            BoxCloser closer(again);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QVERIFY(again.shown);
        QCOMPARE(again.text, QStringLiteral("Invalid floating point operation."));
        QTRY_COMPARE(QApplication::focusWidget(), Form1->Button4);
    }

    void millionCharactersShownShortenedWithFullDetails() {
        const QString field(1'000'000, u'7');
        setFields({"0", "1", "2", "0", field + u'x'});
        const QString full = "'" + field + "x' is not a valid floating point value.";
        const SeenBox box = clickShowingBox(Form1->Button4);
        QVERIFY(box.shown);
        QVERIFY(box.text.size() < 1000);
        QVERIFY(box.text.startsWith(QStringLiteral("'777")));
        QVERIFY(box.text.endsWith(QStringLiteral("x' is not a valid floating point value.")));
        QVERIFY(box.text.contains(QChar(0x2026)));
        QCOMPARE(box.details, full);
        QTRY_COMPARE(QApplication::focusWidget(), Form1->Button4);
        QCOMPARE(Form1->Label1->Text(), QStringLiteral("Label1"));
    }

    // The details of a long message, once shown: every character in view drawn within the
    // view and apart from its neighbours, scrolling to the end, and a selection by the mouse
    // that is the message's own characters.
    void longMessageDetailsReadableAndSelectable() {
        const QString field(3000, u'7');
        const QString message = "'" + field + "x' is not a valid floating point value.";
        setFields({"0", "1", "2", "0", field + u'x'});
        QList<QRect> overlapping;
        QRect lastCharacter;
        QString selected, primary, readSelection;
        int readCount = 0;
        QGuiApplication::clipboard()->clear(QClipboard::Selection);
        const SeenBox box = clickShowingBox(Form1->Button4, [&](QMessageBox* shown) {
            for (QPushButton* button : shown->findChildren<QPushButton*>()) {
                if (button != shown->button(QMessageBox::Ok))
                    button->click();
            }
            auto* details = shown->findChild<LongTextView*>();
            QVERIFY(details && details->isVisible());
            QVERIFY(details->charactersPerRow() > 10);
            const QRect view = details->viewport()->rect();
            QRect previous;
            for (qsizetype i = 0;; ++i) {
                const QRect character = details->characterRect(i);
                if (character.isEmpty())
                    break;
                if (character.left() < view.left() || character.right() > view.right() ||
                    (character.top() == previous.top() && character.left() <= previous.left()))
                    overlapping << character;
                previous = character;
            }
            QTest::keyClick(details, Qt::Key_End);
            lastCharacter = details->characterRect(message.size() - 1);
            const QPoint from = details->characterRect(message.size() - 30).center();
            const QPoint to = details->characterRect(message.size() - 20).center();
            QTest::mousePress(details->viewport(), Qt::LeftButton, {}, from);
            QTest::mouseMove(details->viewport(), to);
            QTest::mouseRelease(details->viewport(), Qt::LeftButton, {}, to);
            selected = details->selectedText();
            primary = QGuiApplication::clipboard()->text(QClipboard::Selection);
            QAccessibleTextInterface* read =
                QAccessible::queryAccessibleInterface(details)->textInterface();
            QVERIFY(read);
            readCount = read->characterCount();
            readSelection = read->text(read->cursorPosition() - 10, read->cursorPosition());
            pressOk(shown);
        });
        QVERIFY(box.shown);
        QCOMPARE(overlapping, QList<QRect>());
        QVERIFY(!lastCharacter.isEmpty());
        QCOMPARE(selected, message.sliced(message.size() - 30, 10));
        QCOMPARE(readCount, message.size());
        QCOMPARE(readSelection, selected);
        // Offscreen has no primary selection; app.Application.primarySelection runs on X.
        if (QGuiApplication::clipboard()->supportsSelection())
            QCOMPARE(primary, selected);
    }

    // The middle button pastes the desktop's selection where it falls in a field, a long one
    // into the field's whole text, leaving the caret after it.
    void middleButtonPastesSelection_data() {
        QTest::addColumn<int>("length");
        QTest::newRow("short") << 3;
        QTest::newRow("making the field long") << 200'000;
    }
    void middleButtonPastesSelection() {
        QFETCH(int, length);
        // Offscreen has no primary selection; app.Application.primarySelection runs on X.
        if (!QGuiApplication::clipboard()->supportsSelection())
            QSKIP("no primary selection on this platform");
        const QString selection(length, u'8');
        QGuiApplication::clipboard()->setText(selection, QClipboard::Selection);
        TEdit* field = Form1->Edit2;
        field->SetText(QStringLiteral("12345"));
        const QPoint end(field->width() - 4, field->height() / 2);
        QTest::mouseClick(field, Qt::MiddleButton, {}, end);
        QCOMPARE(field->Text(), "12345" + selection);
        QCOMPARE(field->CaretPosition(), 5 + length);
        QCOMPARE(field->SelLength(), 0);
    }

    // What the message shows, what a mouse selection of it copies and what assistive
    // technology reads are the message itself: no character is added to let it wrap.
    void messageSelectedAndReadAsItIs() {
        const QString field(900, u'7');
        const QString message = "'" + field + "x' is not a valid floating point value.";
        setFields({"0", "1", "2", "0", field + u'x'});
        QString name, read, selected, primary;
        QAccessible::Role role = QAccessible::NoRole;
        int lines = 0;
        std::pair run(-1, -1);
        QGuiApplication::clipboard()->clear(QClipboard::Selection);
        const SeenBox box = clickShowingBox(Form1->Button4, [&](QMessageBox* shown) {
            auto* text = shown->findChild<MessageText*>();
            QVERIFY(text);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(text);
            role = accessible->role();
            name = accessible->text(QAccessible::Name);
            read = accessible->textInterface()->text(0, -1);
            // A screen reader builds the line it reads from the text's attribute runs.
            accessible->textInterface()->attributes(5, &run.first, &run.second);
            lines = text->height() / text->fontMetrics().lineSpacing();
            const QRect first = text->cursorRect(text->document()->find(QStringLiteral("7")));
            QTest::mousePress(text->viewport(), Qt::LeftButton, {}, first.center());
            QTest::mouseMove(text->viewport(), first.center() + QPoint(0, first.height()));
            QTest::mouseRelease(text->viewport(), Qt::LeftButton, {},
                                first.center() + QPoint(0, first.height()));
            selected = text->textCursor().selectedText();
            primary = QGuiApplication::clipboard()->text(QClipboard::Selection);
            pressOk(shown);
        });
        QVERIFY(box.shown);
        QCOMPARE(box.text, message);
        QCOMPARE(role, QAccessible::StaticText);
        QCOMPARE(name, message);
        QCOMPARE(read, message);
        QCOMPARE(run, std::pair(0, int(message.size())));
        QVERIFY2(lines > 5, qPrintable(QString::number(lines)));
        QVERIFY2(selected.size() > 10 && message.contains(selected), qPrintable(selected));
        if (QGuiApplication::clipboard()->supportsSelection())
            QCOMPARE(primary, selected);
    }

    void longWordWrapsWithinBoxAndScreen() {
        const int qtWidth = qtBoxWidth(QStringList(200, QStringLiteral("word")).join(u' '));
        const QString field(900, u'7');
        setFields({"0", "1", "2", "0", field + u'x'});
        const SeenBox box = clickShowingBox(Form1->Button4);
        QVERIFY(box.shown);
        QCOMPARE(box.text, "'" + field + "x' is not a valid floating point value.");
        QVERIFY(box.details.isEmpty());
        QVERIFY(box.fits);
        // As wide as Qt's own box for a long text that wraps between words.
        QCOMPARE(box.width, qtWidth);
    }

    // Whatever part of the box is clicked, the keys that close it still close it, and Ctrl+C
    // copies the message as raised, whole even when the box shows it shortened.
    void keysAfterClickingAnyPartOfBox_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("text, Space") << 10 << "message" << Qt::Key_Space;
        QTest::newRow("text, Enter") << 10 << "message" << Qt::Key_Return;
        QTest::newRow("details button, Enter") << 2000 << "details button" << Qt::Key_Return;
        QTest::newRow("details button, Space") << 2000 << "details button" << Qt::Key_Space;
        QTest::newRow("details, Enter") << 2000 << "details" << Qt::Key_Return;
        QTest::newRow("Tab to the details button, Enter") << 2000 << "" << Qt::Key_Return;
    }
    void keysAfterClickingAnyPartOfBox() {
        QFETCH(int, length);
        QFETCH(QString, clicked);
        QFETCH(Qt::Key, key);
        const QString field(length, u'7');
        const QString message = "'" + field + "x' is not a valid floating point value.";
        setFields({"0", "1", "2", "0", field + u'x'});
        QGuiApplication::clipboard()->clear();
        bool closedByKey = false;
        const SeenBox box = clickShowingBox(Form1->Button4, [&](QMessageBox* shown) {
            QWidget* target = nullptr;
            if (clicked == QLatin1String("details button")) {
                for (QPushButton* button : shown->findChildren<QPushButton*>()) {
                    if (button != shown->button(QMessageBox::Ok))
                        target = button;
                }
            } else if (clicked == QLatin1String("details")) {
                for (QPushButton* button : shown->findChildren<QPushButton*>()) {
                    if (button != shown->button(QMessageBox::Ok))
                        button->click();
                }
                target = shown->findChild<LongTextView*>()->viewport();
            } else if (clicked.isEmpty()) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QVERIFY(QApplication::focusWidget() != shown->button(QMessageBox::Ok));
            } else {
                target = shown->findChild<QAbstractScrollArea*>(clicked)->viewport();
            }
            if (!clicked.isEmpty()) {
                QVERIFY(target && target->isVisible());
                QTest::mouseClick(target, Qt::LeftButton);
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
            QTest::keyClick(QApplication::focusWidget(), key);
            closedByKey = !shown->isVisible();
            if (!closedByKey)
                pressOk(shown);
        });
        QVERIFY(box.shown);
        QVERIFY(closedByKey);
        QCOMPARE(QGuiApplication::clipboard()->text(), message);
    }

    void shortenedTextKeepsCharactersWhole() {
        // Each face is two UTF-16 units. After the opening quote, and with the "x" before the
        // closing one, the cut at either end falls between the two halves of a face.
        QString faces;
        for (int i = 0; i < 1000; ++i)
            faces += QString::fromUcs4(U"\U0001F600");
        setFields({"0", "1", "2", "0", faces + u'x'});
        const SeenBox box = clickShowingBox(Form1->Button4);
        QVERIFY(box.shown);
        QVERIFY(box.text.contains(QChar(0x2026)));
        QVERIFY(box.text.isValidUtf16());
        QVERIFY(box.fits);
    }

    // Qt's own texts in the box follow the user's language when Qt's translations for it
    // are installed; the program's own texts never change.
    void qtTextsInUsersLanguage() {
        QTranslator qtTexts;
        if (!qtTexts.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QSKIP("no Qt translations for the locale (qt6-translations-l10n)");
        const QString ok = qtTexts.translate("QPlatformTheme", "OK");
        const QString details = qtTexts.translate("QMessageBox", "Show Details...");
        // Qt's Russian for OK is "OK"; the details button shows the language.
        QVERIFY(!ok.isEmpty());
        QVERIFY(!details.isEmpty() && details != QLatin1String("Show Details..."));

        setFields({"0", "1", "2", "0", QString(2000, u'x')});
        QStringList shown;
        const SeenBox box = clickShowingBox(Form1->Button4, [&](QMessageBox* seen) {
            for (QPushButton* button : seen->findChildren<QPushButton*>())
                shown << button->text();
            pressOk(seen);
        });
        QVERIFY(box.shown);
        QCOMPARE(box.title, QStringLiteral("Интерполяция"));
        shown.sort();
        QStringList expected{ok, details};
        expected.sort();
        QCOMPARE(shown, expected);
    }

    void separatorAtStartFromLocale() {
        // Both runs start in a comma locale: through LANG, or through LC_ALL.
        QCOMPARE(DecimalSeparator(), ',');
        setFields({"0", "0,5", "1", "0", "3"});
        QTest::mouseClick(Form1->Button4, Qt::LeftButton);
        QCOMPARE(Form1->Label1->Text(), QStringLiteral("1,5"));
    }

    void windowSystem_data() {
        QTest::addColumn<QByteArray>("sessionType");
        QTest::addColumn<QByteArray>("waylandDisplay");
        QTest::addColumn<QByteArray>("display");
        QTest::addColumn<QByteArray>("platform");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("xwayland");
        // An empty text stands for an unset variable.
        QTest::newRow("Wayland session with XWayland")
            << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray()
            << QStringList() << true;
        QTest::newRow("compositor socket alone, with XWayland")
            << QByteArray() << QByteArray("wayland-0") << QByteArray(":1") << QByteArray()
            << QStringList() << true;
        QTest::newRow("session type alone, with XWayland")
            << QByteArray("wayland") << QByteArray() << QByteArray(":0") << QByteArray()
            << QStringList() << true;
        QTest::newRow("Wayland without an X server")
            << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray() << QByteArray()
            << QStringList() << false;
        QTest::newRow("QT_QPA_PLATFORM chosen")
            << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0")
            << QByteArray("wayland") << QStringList() << false;
        QTest::newRow("-platform chosen")
            << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray()
            << QStringList{"-platform", "wayland"} << false;
        QTest::newRow("--platform chosen")
            << QByteArray("wayland") << QByteArray("wayland-0") << QByteArray(":0") << QByteArray()
            << QStringList{"--platform", "wayland"} << false;
        QTest::newRow("X11 session") << QByteArray("x11") << QByteArray() << QByteArray(":0")
                                     << QByteArray() << QStringList() << false;
        QTest::newRow("text console") << QByteArray("tty") << QByteArray() << QByteArray()
                                      << QByteArray() << QStringList() << false;
    }
    void windowSystem() {
        QFETCH(QByteArray, sessionType);
        QFETCH(QByteArray, waylandDisplay);
        QFETCH(QByteArray, display);
        QFETCH(QByteArray, platform);
        QFETCH(QStringList, arguments);
        QFETCH(bool, xwayland);
        const auto unsetIfEmpty = [](const QByteArray& value) {
            return value.isEmpty() ? nullptr : value.constData();
        };
        const SessionEnvironment session{unsetIfEmpty(sessionType), unsetIfEmpty(waylandDisplay),
                                         unsetIfEmpty(display), unsetIfEmpty(platform)};
        QList<QByteArray> bytes{"interpolation"};
        for (const QString& argument : arguments)
            bytes << argument.toUtf8();
        std::vector<const char*> argv;
        for (const QByteArray& argument : bytes)
            argv.push_back(argument.constData());
        QCOMPARE(PreferXWayland(session, static_cast<int>(argv.size()), argv.data()), xwayland);
    }

    // Where no window system can start, the program says so in one line of its own and exits
    // with status 1, rather than aborting after Qt's advice to reinstall it. The line begins
    // with `named`: what was missing, each platform tried and why it failed (the last in
    // Qt's words, whose end may be in the user's language).
    void noDisplayOneLineAndStatusOne_data() {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("named");
        QTest::newRow("no display at all")
            << QStringList() << QStringList()
            << "neither DISPLAY nor WAYLAND_DISPLAY is set; tried xcb: could not connect to "
               "display\n";
        QTest::newRow("an X server that is not there")
            << QStringList{"DISPLAY=:59999"} << QStringList()
            << "tried xcb: could not connect to display :59999\n";
        QTest::newRow("no such platform")
            << QStringList{"DISPLAY=:59999"} << QStringList{"-platform", "nosuch"}
            << "tried nosuch: no such platform plugin\n";
        QTest::newRow("a Wayland compositor that is not there")
            << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=nosuch"} << QStringList()
            << "tried wayland: Failed to create wl_display (";
    }
    void noDisplayOneLineAndStatusOne() {
        QFETCH(QStringList, environment);
        QFETCH(QStringList, arguments);
        QFETCH(QString, named);
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            variables.remove(QString::fromLatin1(variable));
        for (const QString& setting : environment)
            variables.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
        QProcess program;
        program.setProcessEnvironment(variables);
        program.start(QStringLiteral(INTERPOLATION_PROGRAM), arguments);
        QVERIFY(program.waitForFinished(30'000));
        const QString said = QString::fromLocal8Bit(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QVERIFY2(said.startsWith(QLatin1String("interpolation: cannot open a display: ") + named) &&
                     said.endsWith(u'\n') && said.count(u'\n') == 1,
                 qPrintable(said));
        QCOMPARE(program.readAllStandardOutput(), QByteArray());
    }

    // What was said on standard error while the window system started is held back only
    // until it has started, then written as it came: here Qt's own account of the platform
    // plugins it looked at.
    void startMessagesWrittenOnceStarted() {
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        variables.insert(QStringLiteral("QT_DEBUG_PLUGINS"), QStringLiteral("1"));
        QProcess program;
        program.setProcessEnvironment(variables);
        program.start(QStringLiteral(INTERPOLATION_PROGRAM), QStringList());
        QVERIFY(program.waitForStarted());
        QByteArray said;
        const auto saidPlatform = [&] {
            said += program.readAllStandardError();
            return said.contains("/platforms/libqoffscreen.so");
        };
        QTRY_VERIFY_WITH_TIMEOUT(saidPlatform(), 30'000);
        QVERIFY2(said.startsWith("qt.core.plugin.factoryloader: checking directory path"),
                 said.first(qMin(said.size(), 200)).constData());
        // Ended by SIGTERM once it catches it: on a busy machine the platform is named before
        // the program has set its handler, and the signal would end it by its default action.
        QTRY_VERIFY_WITH_TIMEOUT(catchesTerminationSignal(program.processId()), 30'000);
        program.terminate();
        QVERIFY(program.waitForFinished(30'000));
        QCOMPARE(program.exitCode(), 0);
    }

    // Qt's threads may say something as the start's watch begins or ends: each message goes
    // to the handler in place before, none to a watch that has gone or not yet begun.
    void messagesOfOtherThreadsWhileWatched() {
        static std::atomic<int> heard = 0;
        const QtMessageHandler suite = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext&, const QString&) { ++heard; });
        std::atomic<bool> done = false;
        std::vector<std::thread> speakers;
        for (int i = 0; i < 2; ++i)
            speakers.emplace_back([&done] {
                while (!done)
                    qDebug("said while watched");
            });
        const char* const arguments[] = {"interpolation"};
        for (int i = 0; i < 20000; ++i)
            PlatformStart(1, arguments).started();
        done = true;
        for (std::thread& speaker : speakers)
            speaker.join();
        qInstallMessageHandler(suite);
        QVERIFY(heard > 0);
    }

    // These end the message loop, so they come last.
    void exitEndsRunWithZero() {
        QTimer::singleShot(0, [] { QTest::mouseClick(Form1->Button3, Qt::LeftButton); });
        QCOMPARE(application.Run(), 0);
        QVERIFY(!Form1->isVisible());
    }

    void closeRequestEndsRunWithZero() {
        QTimer::singleShot(0, [] {
            // What Qt makes of a window manager's or taskbar's close request.
            QCloseEvent request;
            QCoreApplication::sendEvent(Form1->windowHandle(), &request);
        });
        QCOMPARE(application.Run(), 0);
        QVERIFY(!Form1->isVisible());
    }

    void terminationSignalEndsRunWithZero_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM, log-off") << SIGTERM;
        QTest::newRow("SIGHUP, terminal gone") << SIGHUP;
        QTest::newRow("SIGINT, Ctrl+C") << SIGINT;
    }
    void terminationSignalEndsRunWithZero() {
        QFETCH(int, signal);
        if (signal == SIGINT && sigintInheritedIgnored)
            QSKIP("SIGINT came ignored, and stays so");
        QTimer::singleShot(0, [signal] { std::raise(signal); });
        QCOMPARE(application.Run(), 0);
        QVERIFY(!Form1->isVisible());
    }

    void terminationSignalEndsRunWhateverElseIsUp() {
        // Another top-level window of the program's own would keep the loop going after the
        // main window closes; log-off ends it all the same. Should it not, the window is
        // closed after a few seconds, so that the fault fails rather than hangs.
        QWidget other;
        other.show();
        bool outlived = false;
        QTimer::singleShot(0, [] { std::raise(SIGTERM); });
        QTimer::singleShot(5'000, &other, [&] {
            outlived = true;
            other.close();
        });
        QCOMPARE(application.Run(), 0);
        QVERIFY(!outlived);
        QVERIFY(!Form1->isVisible());
    }

    void terminationSignalEndsErrorBoxAndRun() {
        // Log-off while an error box is up: the box's own loop ends, then the main loop. A box
        // still up a few seconds after the signal is recorded and closed, so a fault fails
        // rather than hangs.
        bool signalled = false;
        bool boxOutlivedSignal = false;
        QElapsedTimer sinceSignal;
        QTimer poll;
        connect(&poll, &QTimer::timeout, [&] {
            QWidget* box = QApplication::activeModalWidget();
            if (!signalled && box) {
                signalled = true;
                sinceSignal.start();
                std::raise(SIGTERM);
            } else if (signalled && box && sinceSignal.hasExpired(5'000)) {
                boxOutlivedSignal = true;
                box->close();
            }
        });
        poll.start(10);
        QTimer::singleShot(0, [] { QTest::mouseClick(Form1->Button4, Qt::LeftButton); });
        QCOMPARE(application.Run(), 0);
        QVERIFY(signalled);
        QVERIFY(!boxOutlivedSignal);
        QVERIFY(!Form1->isVisible());
    }
};

int main(int argc, char* argv[]) {
    PrivateRuntimeDirectory runtime;
    OffscreenScreen screen;

    struct sigaction sigint;
    sigaction(SIGINT, nullptr, &sigint);
    sigintInheritedIgnored = sigint.sa_handler == SIG_IGN;

    TApplication application(argc, argv);
    SetUpApplication(application);
    ApplicationTest test(application);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Application.moc"
