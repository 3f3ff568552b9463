// The application around the window: the error box, the decimal separator of the user's
// locale, and the exit code. The desktop's regional format is tst_DesktopRegion's.

#include "QtTestSupport.h"

#include "ErrorBox.h"
#include "FormatSettings.h"
#include "TApplication.h"
#include "Unit1.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>

namespace {

// What the application's modal box showed.
struct SeenBox {
    // Stays false when no box was recorded, so callers check it before they rely on the other
    // fields.
    bool shown = false;
    QString text;
    QString title;
    QString details;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    Qt::WindowModality modality = Qt::NonModal;
    QWidget* owner = nullptr;
    // Turns false only when a text view with wrapping off is found in the box; a box without
    // details leaves it true.
    bool detailsWrap = true;
};

// Waits, inside the box's own event loop, for the application's modal box, records it and
// presses its OK button. Gives up after ten seconds.
class BoxCloser : public QObject {
  public:
    // Polling has to start before the action that opens the box, because that action does not
    // return until the box closes. The record is held by reference and must outlive this object.
    explicit BoxCloser(SeenBox& seen) : seen_(seen) {
        connect(&poll_, &QTimer::timeout, this, &BoxCloser::poll);
        poll_.start(10);
        waited_.start();
    }

  private:
    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            // Giving up leaves shown false, so the caller's check fails.
            if (waited_.hasExpired(10'000))
                poll_.stop();
            return;
        }
        // Stopped before the click so that no later tick records or presses the same box again
        // while it closes.
        poll_.stop();
        // Everything is read before OK is pressed, as the press ends the box.
        seen_.shown = true;
        seen_.text = box->text();
        seen_.title = box->windowTitle();
        seen_.details = box->detailedText();
        seen_.icon = box->icon();
        seen_.modality = box->windowModality();
        seen_.owner = box->parentWidget();
        for (QAbstractButton* button : box->buttons())
            seen_.buttons << button->text();
        if (const QTextEdit* details = box->findChild<QTextEdit*>())
            seen_.detailsWrap = details->lineWrapMode() != QTextEdit::NoWrap;
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    }

    SeenBox& seen_;
    QTimer poll_;
    QElapsedTimer waited_;
};

// The click returns once the closer has dismissed the box, so the record is complete by then. If
// the click opens no box it returns at once, the closer goes with the scope, and shown is false.
SeenBox clickShowingBox(QWidget* button) {
    SeenBox seen;
    BoxCloser closer(seen);
    QTest::mouseClick(button, Qt::LeftButton);
    return seen;
}

} // namespace

// The tests share one application and the one global Form1, both set up in main. Because they
// change its fields, label, focus and visibility, init restores these before each test and each
// data row.
class ApplicationTest : public QObject {
    Q_OBJECT

    TApplication& application;

    // Fills Edit1 to Edit5 in that order; texts must hold at least five entries.
    void setFields(const QStringList& texts) {
        TEdit* fields[] = {Form1->Edit1, Form1->Edit2, Form1->Edit3, Form1->Edit4, Form1->Edit5};
        for (int i = 0; i < 5; ++i)
            fields[i]->setText(texts[i]);
    }
    // Also brings the window back after a test that closed it. Focus is set only once the window
    // is active, and the label gets a known text so that a test can tell whether a request changed
    // it.
    void showWindowAnew() {
        Form1->show();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        setFields(QStringList(5, QStringLiteral("0")));
        Form1->Label1->setText(QStringLiteral("Label1"));
        Form1->Edit1->setFocus(Qt::TabFocusReason);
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

    // The rows pin down the rule at its boundary: a period is added when the last character's code
    // is above that of '.', 0x2E. So '-' (0x2D) gains none, '/' (0x2F) gains one, and a Cyrillic
    // letter, far above, gains one too. A final '.' is not doubled, and empty text has no last
    // character to test.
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

    // Five zeros lead to 0/0, an invalid operation. With 2, 0, 2, 1, 3 the first and third fields
    // are equal, so the divisor is 2 - 2 = 0 under a nonzero numerator. The text -1e400 is a
    // well-formed number beyond the double range, so it must end as an overflow and not as a
    // conversion error.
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
    }
    void errorBoxForEachFailure() {
        QFETCH(QStringList, texts);
        QFETCH(QString, text);
        setFields(texts);
        const SeenBox box = clickShowingBox(Form1->Button4);
        QVERIFY(box.shown);
        QCOMPARE(box.text, text);
        QCOMPARE(box.title, QStringLiteral("Интерполяция"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QStringList{"OK"});
        QCOMPARE(box.modality, Qt::ApplicationModal);
        QCOMPARE(box.owner, Form1);
        // Activation and focus come back through the window system some time after the box closes,
        // hence the retrying comparisons.
        QTRY_COMPARE(QApplication::activeWindow(), Form1);
        QTRY_COMPARE(QApplication::focusWidget(), Form1->Button4);
        // A failed request must leave the previous result text in place.
        QCOMPARE(Form1->Label1->text(), QStringLiteral("Label1"));
    }

    // The fields are still the five zeros from init, so both requests fail the same way. Return is
    // sent to whichever widget has the focus, so the second box appears only if closing the first
    // gave the focus back to the button.
    void enterRepeatsRequestAfterBox() {
        QVERIFY(clickShowingBox(Form1->Button4).shown);
        QTRY_COMPARE(QApplication::focusWidget(), Form1->Button4);
        SeenBox again;
        {
            // The closer lives just for the key press, which returns after the box is dismissed.
            BoxCloser closer(again);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QVERIFY(again.shown);
        QCOMPARE(again.text, QStringLiteral("Invalid floating point operation."));
        QTRY_COMPARE(QApplication::focusWidget(), Form1->Button4);
    }

    // The trailing x makes the long digit string invalid, so the message quotes all 1,000,001
    // characters. The box must show both ends of it around an ellipsis (U+2026) in under 1000
    // characters, while the details keep the whole message unwrapped.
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
        QVERIFY(!box.detailsWrap);
        QTRY_COMPARE(QApplication::focusWidget(), Form1->Button4);
        QCOMPARE(Form1->Label1->text(), QStringLiteral("Label1"));
    }

    void separatorAtStartFromLocale() {
        // Both runs start in a comma locale: through LANG, or through LC_ALL.
        QCOMPARE(DecimalSeparator(), ',');
        // Halfway from 0 to 1 between the values 0 and 3 is 0.5 * 3 = 1.5. The comma must work
        // both ways: in reading "0,5" and in writing "1,5".
        setFields({"0", "0,5", "1", "0", "3"});
        QTest::mouseClick(Form1->Button4, Qt::LeftButton);
        QCOMPARE(Form1->Label1->text(), QStringLiteral("1,5"));
    }

    // These end the message loop, so they come last.
    void exitEndsRunWithZero() {
        // The click is queued so that it arrives once Run() has its message loop going; made
        // directly, it would come before there is a loop to end.
        QTimer::singleShot(0, [] { QTest::mouseClick(Form1->Button3, Qt::LeftButton); });
        QCOMPARE(application.Run(), 0);
        QVERIFY(!Form1->isVisible());
    }

    void closeRequestEndsRunWithZero() {
        QTimer::singleShot(0, [] {
            // What Qt makes of a window manager's or taskbar's close request.
            QCloseEvent request;
            // Sent to the native window's QWindow and not to the form widget, so it takes the path
            // of a real close request. sendEvent delivers before it returns, so the event can live
            // on the stack.
            QCoreApplication::sendEvent(Form1->windowHandle(), &request);
        });
        QCOMPARE(application.Run(), 0);
        QVERIFY(!Form1->isVisible());
    }
};

// CreateForm has to run before the tests, as they reach the window through the global Form1.
// Locals are destroyed in reverse order, so the test object goes before the application it refers
// to, and the runtime directory goes last.
int main(int argc, char* argv[]) {
    PrivateRuntimeDirectory runtime;

    TApplication application(argc, argv);
    application.SetTitle(QStringLiteral("Интерполяция"));
    application.CreateForm(Form1);
    ApplicationTest test(application);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Application.moc"
