// The window on its own: its start state, handlers, failures, focus rules and scaling.

#include "QtTestSupport.h"

#include "Announcement.h"
#include "CaptionBar.h"
#include "ClickNotification.h"
#include "DecimalSeparator.h"
#include "Failures.h"
#include "FramePlacement.h"
#include "Unit1.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>

#include <dlfcn.h>
#include <execinfo.h>
#include <unwind.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <type_traits>

namespace {

// Object names in Tab order, starting with the control that has the focus when the window opens.
// tabOrderWraps builds both its expected paths from this list, so the order here is part of the
// test; enterAndEscapePressNothingElsewhere only picks the buttons out of it.
const char* const kTabStops[] = {"Edit1", "Edit2",   "Edit3",   "Edit4",
                                 "Edit5", "Button1", "Button3", "Button4"};
// startState walks this list to check which controls are bold. The order is the one the arrow keys
// follow in arrowsVisitEveryWindowedControl, where StaticText6 is followed by StaticText1 again.
// Label1 is left out because the arrows pass over it.
const char* const kWindowedControls[] = {
    "StaticText1", "StaticText2", "StaticText3", "Edit1",   "Edit2",   "Edit3",   "StaticText4",
    "StaticText5", "Edit4",       "Edit5",       "Button1", "Button3", "Button4", "StaticText6"};

// A missing focus comes back as the text "(none)", so a comparison that fails prints something
// readable and no null pointer is followed.
QString focusName() {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QStringLiteral("(none)");
}

// Presses `key` on whatever has the focus, `count` times, and lists where the focus went.
QStringList focusPath(Qt::Key key, Qt::KeyboardModifiers modifiers, int count) {
    // Some widget must already hold the focus, so the window has to be active before this is
    // called.
    QStringList path;
    for (int i = 0; i < count; ++i) {
        // The focus widget is looked up again for each press. A key sent to the starting widget
        // each time would not show where the focus goes next.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        path << focusName();
    }
    return path;
}

// `length` characters, the digits in turn, so that every position reads differently nearby.
QString digits(qsizetype length) {
    // The characters start out uninitialized, and the loop below writes each of them before
    // anything reads one.
    QString text(length, Qt::Uninitialized);
    // Twelve characters give "012345678901". Moving the text by one to nine places changes each
    // digit, so an edit made at a slightly wrong offset in a long field shows up when the texts
    // are compared.
    for (qsizetype i = 0; i < length; ++i)
        text[i] = QChar(char16_t(u'0' + i % 10));
    return text;
}

// What the line edit a field holds lays out, dug out of the field as no caller should.
QString shownPart(const TEdit* field) {
    return field->findChild<QLineEdit*>()->text();
}

// A field is no line edit, and answers none of a line edit's names for the part it shows, so
// that none can be called for the field's text. (Left unformatted: clang-format 14 breaks
// requires-expressions apart.)
// clang-format off
template <class Field> constexpr bool answersShownPart() {
    return requires(Field& field) { field.text(); } ||
           requires(Field& field) { field.selectedText(); } ||
           requires(Field& field) { field.cursorPosition(); } ||
           requires(Field& field) { field.setSelection(0, 1); } ||
           requires(Field& field) { field.selectAll(); };
}
// clang-format on
static_assert(answersShownPart<QLineEdit>() && !answersShownPart<TEdit>());
static_assert(!std::is_convertible_v<TEdit*, QLineEdit*>);

// Rounds to the nearest whole number, halves upwards. The product is formed before the division:
// 11 at 144 over 96 is 1584 / 96 = 16.5, plus 0.5 is 17, and the floor keeps 17. A text height of
// 16 over 13 turns 11 into 13.54, so 14.
int scaledBy(int value, int numerator, int denominator) {
    return static_cast<int>(std::floor(double(value) * numerator / denominator + 0.5));
}

// The title's ink on a drawn caption bar: the columns, left to right, of its dark pixels, each
// as the count of them; empty columns at either end left out. The bar's outline is left out,
// its two rows along the top and bottom and half the bar's height at either end.
QList<int> titleInk(const QImage& caption) {
    const QImage gray = caption.convertToFormat(QImage::Format_Grayscale8);
    const int end = gray.height() / 2;
    QList<int> columns;
    for (int x = end; x < gray.width() - end; ++x) {
        int dark = 0;
        for (int y = 2; y < gray.height() - 2; ++y)
            dark += qGray(gray.pixel(x, y)) < 96;
        columns << dark;
    }
    while (!columns.isEmpty() && columns.first() == 0)
        columns.removeFirst();
    while (!columns.isEmpty() && columns.last() == 0)
        columns.removeLast();
    return columns;
}

// The return addresses on the calling thread's stack, innermost first.
QList<const char*> callChain() {
    void* frames[512];
    const int depth = backtrace(frames, 512);
    QList<const char*> chain;
    for (int i = 0; i < depth; ++i)
        chain << static_cast<const char*>(frames[i]);
    return chain;
}

// The function that holds the return address `at`, by the unwind tables, which name Qt's
// internal functions too.
const void* functionAt(const char* at) {
    // A return address lies just after its call.
    return _Unwind_FindEnclosingFunction(const_cast<char*>(at - 1));
}

// A receiver of a signal connected by name, as the description connects a handler: it finds
// the function of Qt's in which the signal calls it (QMetaObject::activate, or the internal
// function it hands over to), the first frame of Qt Core's below the slot.
class SignalCallProbe : public QObject {
    Q_OBJECT

  public:
    const void* signalCall = nullptr;

  public slots:
    void Record() {
        for (const char* at : callChain()) {
            Dl_info info;
            if (dladdr(at, &info) &&
                std::string_view(info.dli_fname).find("libQt6Core") != std::string_view::npos) {
                signalCall = functionAt(at);
                return;
            }
        }
    }
};

// How many calls of a signal's connections stand on the calling thread's stack.
int signalCallsOnStack() {
    static const void* const signalCall = [] {
        QObject sender;
        SignalCallProbe probe;
        QObject::connect(&sender, SIGNAL(objectNameChanged(QString)), &probe, SLOT(Record()));
        sender.setObjectName(QStringLiteral("probe"));
        return probe.signalCall;
    }();
    int calls = 0;
    for (const char* at : callChain())
        calls += signalCall && functionAt(at) == signalCall;
    return calls;
}

// A form whose one button is bound by name, as a description binds it, to a handler that
// fails. It counts Qt's signal calls on the stack as the click reaches the form and as the
// handler fails.
class FailingForm : public TForm {
    Q_OBJECT

  public:
    TButton* button;
    int callsAtClick = -1;
    int callsAtFailure = -1;

    FailingForm() {
        auto* client = new QWidget(this);
        button = new TButton(client);
        button->setProperty("TabOrder", 0);
        connect(button, SIGNAL(OnClick()), this, SLOT(Fail()));
        Loaded();
    }

  public slots:
    void Fail() {
        callsAtFailure = signalCallsOnStack();
        throw Exception("failed");
    }

  protected:
    bool event(QEvent* event) override {
        if (event->type() == ClickNotification::eventType())
            callsAtClick = signalCallsOnStack();
        return TForm::event(event);
    }
};

// A form described at 120 pixels per inch in Tahoma 10 points, its font set before or after
// its resolution, as a description may set them.
class DesignedAt120 : public TForm {
  public:
    explicit DesignedAt120(bool fontFirst) {
        QFont design(QStringLiteral("Tahoma"));
        design.setPointSize(10);
        if (fontFirst)
            setFont(design);
        setPixelsPerInch(120);
        if (!fontFirst)
            setFont(design);
        auto* clientArea = new QWidget(this);
        (new QWidget(clientArea))->setGeometry(10, 10, 20, 20);
        Loaded();
    }
};

} // namespace

class Form1Test : public QObject {
    Q_OBJECT

    std::unique_ptr<TForm1> form;
    // Messages from the form's ExceptionRaised signal, oldest first. Tests compare the whole list,
    // so an error reported twice fails as surely as one not reported.
    QStringList failures;

    // Finds a control by object name at whatever depth below the form it lies. The result is null
    // if the name is unknown or the type does not match, and callers use it unchecked, so the
    // names in the lists must be those of real controls.
    template <class Control> Control* control(const char* name) {
        return form->findChild<Control*>(QLatin1String(name));
    }
    // QApplication::focusWidget() stays null until a window is active, so tests that read the
    // focus or send keys to it must begin here. Tests that only use the field's text or its
    // accessible interface do without showing the window.
    void showActive() {
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }
    // Takes five texts in the order Edit1 to Edit5, which by their captions is X1, X, X2, Y1, Y2.
    // The point to interpolate at comes second, between the two known X values.
    void setFields(const QStringList& texts) {
        TEdit* fields[] = {form->Edit1, form->Edit2, form->Edit3, form->Edit4, form->Edit5};
        for (int i = 0; i < 5; ++i)
            fields[i]->SetText(texts[i]);
    }
    // Gives the texts in the order setFields() takes them, so a test can compare the result
    // directly with the list it put in.
    QStringList fields() const {
        return {form->Edit1->Text(), form->Edit2->Text(), form->Edit3->Text(), form->Edit4->Text(),
                form->Edit5->Text()};
    }

  private slots:
    void init() {
        FailOnQtWarnings();
        // The separator is not held by the form, so a new form does not reset it. interpolate()
        // switches it to a point in one row, and without this line the following tests would read
        // "0,5" under that setting.
        SetDecimalSeparator(',');
        failures.clear();
        form = std::make_unique<TForm1>();
        // The lambda writes to a member of this object, and the connection ends when the form is
        // destroyed. It is made before the window is shown, so errors from showing are collected
        // too.
        connect(form.get(), &TForm::ExceptionRaised, this,
                [this](const QString& message) { failures << message; });
    }
    // Runs after failed tests as well, so a window left open by one test cannot hold the focus or
    // activation in the next.
    void cleanup() { form.reset(); }

    void startState() {
        showActive();
        QCOMPARE(form->windowTitle(), QStringLiteral("Интерполяция"));
        QCOMPARE(form->Label1->Text(), QStringLiteral("Label1"));
        QCOMPARE(fields(), QStringList(5, QStringLiteral("0")));
        QCOMPARE(form->frameGeometry(), QRect(402, 375, 400, 280));
        // The window manager draws no frame: the window draws its own.
        QVERIFY(form->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(form->backgroundRole(), QPalette::Button);
        QCOMPARE(form->font().family(), QStringLiteral("Tahoma"));
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Интерполяция"));
        for (const char* name : kWindowedControls) {
            QWidget* w = control<QWidget>(name);
            QCOMPARE(w->font().bold(), QByteArray(name).startsWith("StaticText"));
        }
    }

    // Each row gives a screen and the top left corner expected for the 400 by 280 window designed
    // at 402,375.
    void framePlacement_data() {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QPoint>("place");
        const QRect design(402, 375, 400, 280);
        QTest::newRow("fits") << QRect(0, 0, 1280, 1024) << design.topLeft();
        // The smallest screen on which the window needs no move: 402 + 400 = 802 and 375 + 280 =
        // 655. An off-by-one error in the far edge would shift it here.
        QTest::newRow("fits to the pixel") << QRect(0, 0, 802, 655) << design.topLeft();
        // Both sides are too small, so the window goes against the far edges: 640 - 400 = 240 and
        // 512 - 280 = 232.
        QTest::newRow("1280x1024 scaled twice") << QRect(0, 0, 640, 512) << QPoint(240, 232);
        // Only x changes, to 700 - 400 = 300, because each direction is handled by itself. The
        // next row does the same for y: 600 - 280 = 320.
        QTest::newRow("too narrow only") << QRect(0, 0, 700, 1024) << QPoint(300, 375);
        QTest::newRow("too low only") << QRect(0, 0, 1024, 600) << QPoint(402, 320);
        // The far edge alone would give 320 - 400 = -80. The near edge wins, so the caption and
        // the top left of the window stay in view.
        QTest::newRow("smaller than the window") << QRect(0, 0, 320, 240) << QPoint(0, 0);
        // The screen starts at x = 1280, so its far edge allows up to 1920 - 400 = 1520. The
        // designed 402 lies left of the screen and is raised to 1280, while y comes down to 512 -
        // 280 = 232.
        QTest::newRow("a second screen") << QRect(1280, 0, 640, 512) << QPoint(1280, 232);
        // A null rectangle stands for having no screen to fit to, and the designed place is kept
        // instead of being forced to 0,0.
        QTest::newRow("no screen") << QRect() << design.topLeft();
    }
    void framePlacement() {
        QFETCH(QRect, screen);
        QFETCH(QPoint, place);
        // The placement rule is called directly with made-up screens, so sizes and a second screen
        // that the test machine does not have can be covered. wholeOnScreen checks the shown
        // window against the real screen.
        QCOMPARE(KeptOnScreen(QRect(402, 375, 400, 280), screen), place);
    }

    // The window opens whole on its screen, moved up and left no more than it takes: at its
    // designed place along a side where it fits, else against the screen's far edge.
    void wholeOnScreen() {
        showActive();
        const QRect screen = form->screen()->geometry();
        const QRect frame = form->frameGeometry();
        QCOMPARE(frame.size(), QSize(400, 280));
        QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("%1,%2 on %3x%4")
                                                        .arg(frame.x())
                                                        .arg(frame.y())
                                                        .arg(screen.width())
                                                        .arg(screen.height())));
        // QRect::right() is the last column inside the rectangle, so one is added to get the edge.
        // On a screen 800 wide starting at 0 that is 799 + 1 - 400 = 400, which is less than 402.
        // No lower limit is needed here, since the check above has already shown that the frame
        // lies within the screen.
        QCOMPARE(frame.x(), qMin(402, screen.right() + 1 - 400));
        QCOMPARE(frame.y(), qMin(375, screen.bottom() + 1 - 280));
    }

    void designGeometry_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("caption");
        // One row for each designed control, so a failure names the control and the others are
        // still checked.
        for (const DesignedControl& c : kDesign)
            QTest::newRow(c.name) << QString::fromLatin1(c.name) << c.geometry << c.caption;
    }
    void designGeometry() {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(bool, caption);
        // The designed pixels are compared without scaling, which is only right at 96 dots per
        // inch. Elsewhere the row is skipped, and scalesToScreenResolution does the comparison
        // with scaled values.
        if (form->logicalDpiY() != 96)
            QSKIP("the design holds at 96 pixels per inch");
        showActive();
        QWidget* w = form->findChild<QWidget*>(name);
        QVERIFY(w);
        if (caption) {
            // Sized to its text in whatever font stands in for Tahoma.
            const QSize text =
                w->fontMetrics().size(Qt::TextSingleLine, static_cast<QLabel*>(w)->text());
            // For a caption only the designed top left corner counts. The size is the measured
            // text plus 4 pixels each way, so a text of 14 by 13 needs a caption of 18 by 17.
            QCOMPARE(w->geometry(), QRect(geometry.topLeft(), text + QSize(4, 4)));
        } else {
            QCOMPARE(w->geometry(), geometry);
        }
    }

    // Scaling goes in two steps: the screen's resolution sets the form's font, and the height of
    // that font then sets the controls. The second step uses the measured text height over 13, not
    // the resolution, so a font with other proportions changes the layout too.
    void scalesToScreenResolution() {
        showActive();
        const int dpi = form->logicalDpiY();
        // 11 pixels at 96 dots per inch, rounded to the nearest pixel, halves up (16.5 -> 17).
        const int fontHeight = scaledBy(11, dpi, 96);
        // Pins the half-way case of the helper itself, which would otherwise only be compared with
        // the form.
        if (dpi == 144)
            QCOMPARE(fontHeight, 17);
        QCOMPARE(form->font().pixelSize(), fontHeight);
        const int textHeight = QFontMetrics(form->font()).height();
        // With a text height of 20, a control of 75 by 21 becomes 115 by 32, from 115.38 and
        // 32.31. Position and size are rounded separately, so the right edge is the sum of two
        // rounded values and not a rounded edge.
        for (const DesignedControl& c : kDesign) {
            QWidget* w = control<QWidget>(c.name);
            const QRect expected(scaledBy(c.geometry.x(), textHeight, 13),
                                 scaledBy(c.geometry.y(), textHeight, 13),
                                 scaledBy(c.geometry.width(), textHeight, 13),
                                 scaledBy(c.geometry.height(), textHeight, 13));
            if (c.caption) {
                QCOMPARE(w->pos(), expected.topLeft());
                // The caption's font follows the text height, unlike the form's font above, which
                // follows the resolution. At a text height of 20 that is 11 * 20 / 13 = 16.92, so
                // 17 pixels.
                QCOMPARE(w->font().pixelSize(), scaledBy(11, textHeight, 13));
                QCOMPARE(w->size(), w->sizeHint());
            } else {
                QCOMPARE(w->geometry(), expected);
            }
        }
        // The outer window keeps its designed size at any resolution; only its contents are
        // scaled.
        QCOMPARE(form->frameGeometry().size(), QSize(400, 280));
    }

    // The settled window, active with X1's text selected and its caret held still, pixel for
    // pixel as its picture in looks/ at this resolution: a face, a size or a place that the
    // window's start-up takes differently shows as pixels that differ. The window drawn is
    // written to the test's working folder when it differs, to replace the picture where the
    // change is meant.
    void drawnAsRecorded() {
        const int flashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
        const auto restore =
            qScopeGuard([flashTime] { QApplication::setCursorFlashTime(flashTime); });
        showActive();
        QTRY_COMPARE(focusName(), QStringLiteral("Edit1"));
        QCOMPARE(form->Edit1->SelText(), QStringLiteral("0"));
        const QImage drawn = form->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QString name = QStringLiteral("Form1-%1dpi.png").arg(form->logicalDpiY());
        const QImage recorded =
            QImage(QStringLiteral(LOOKS_DIR "/") + name).convertToFormat(QImage::Format_RGB32);
        if (drawn == recorded)
            return;
        qsizetype differing = 0;
        if (drawn.size() == recorded.size()) {
            for (int y = 0; y < drawn.height(); ++y) {
                for (int x = 0; x < drawn.width(); ++x)
                    differing += drawn.pixel(x, y) != recorded.pixel(x, y);
            }
        }
        const QString written = QDir::current().filePath(name);
        QVERIFY2(drawn.save(written), qPrintable(written));
        QFAIL(qPrintable(QStringLiteral("drawn %1x%2, recorded %3x%4, %5 pixels differ; drawn: %6")
                             .arg(drawn.width())
                             .arg(drawn.height())
                             .arg(recorded.width())
                             .arg(recorded.height())
                             .arg(differing)
                             .arg(written)));
    }

    void fontFittedWhicheverIsSetFirst_data() {
        QTest::addColumn<bool>("fontFirst");
        QTest::newRow("font, then resolution") << true;
        QTest::newRow("resolution, then font") << false;
    }
    void fontFittedWhicheverIsSetFirst() {
        QFETCH(bool, fontFirst);
        const DesignedAt120 designed(fontFirst);
        // 10 points at 120 dots per inch are 17 pixels, at the screen's resolution 17 * dpi / 120.
        QCOMPARE(designed.font().pixelSize(), scaledBy(17, designed.logicalDpiY(), 120));
    }

    void captionFollowsItsFontOnceShown() {
        showActive();
        TStaticText* caption = form->StaticText1;
        QFont larger = caption->font();
        // Doubling the pixel size works because these fonts are set in pixels. A font set in
        // points reports -1 here.
        larger.setPixelSize(2 * larger.pixelSize());
        caption->setFont(larger);
        // The size is compared without going back to the event loop, so the caption has to resize
        // while setFont() runs, not at some later layout.
        QCOMPARE(caption->size(), caption->sizeHint());
    }

    void interpolate_data() {
        QTest::addColumn<char>("separator");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("result");
        // Each row gives a different result if any two fields were read in the wrong order.
        QTest::newRow("thirds, comma")
            << ',' << QStringList{"0", "1", "3", "0", "1"} << "0,333333333333333";
        QTest::newRow("extrapolated, point")
            << '.' << QStringList{"1", "2.5", "2", "10", "20"} << "25";
        QTest::newRow("negative, comma") << ',' << QStringList{"-2", "0,5", "2", "4", "-4"} << "-1";
    }
    void interpolate() {
        QFETCH(char, separator);
        QFETCH(QStringList, texts);
        QFETCH(QString, result);
        SetDecimalSeparator(separator);
        showActive();
        setFields(texts);
        QTest::mouseClick(form->Button4, Qt::LeftButton);
        QCOMPARE(failures, QStringList());
        QCOMPARE(form->Label1->Text(), result);
        QCOMPARE(fields(), texts);
        QCOMPARE(form->Label1->size(), QSize(75, 21));
        QCOMPARE(focusName(), QStringLiteral("Button4"));
    }

    void resultIsCutOffAtLabelEdge() {
        showActive();
        setFields({"0", "1", "3", "0", "1"});
        QTest::mouseClick(form->Button4, Qt::LeftButton);
        QVERIFY(form->Label1->fontMetrics().horizontalAdvance(form->Label1->Text()) > 75);
        QCOMPARE(form->Label1->size(), QSize(75, 21));
        // Drawn from the top-left corner on one line, and on to the right edge.
        const QImage drawn =
            form->Label1->grab().toImage().convertToFormat(QImage::Format_Grayscale8);
        const auto inkIn = [&drawn](QRect area) {
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x) {
                    if (qGray(drawn.pixel(x, y)) < 96)
                        return true;
                }
            }
            return false;
        };
        const int line = form->Label1->fontMetrics().height();
        const int width = drawn.width();
        QVERIFY(inkIn(QRect(0, 0, 3, line)));
        QVERIFY(inkIn(QRect(width - 3, 0, 3, line)));
        QVERIFY(!inkIn(QRect(0, line, width, drawn.height() - line)));
    }

    void failureLeavesWindowUnchanged_data() {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("message");
        QTest::newRow("all zero, invalid operation")
            << QStringList(5, "0") << "Invalid floating point operation";
        QTest::newRow("same X, division by zero")
            << QStringList{"1", "0", "1", "2", "3"} << "Floating point division by zero";
        QTest::newRow("beyond double, overflow")
            << QStringList{"0", "1", "1e309", "0", "1"} << "Floating point overflow";
        QTest::newRow("not a number") << QStringList{"0", "1", "2", "abc", "1"}
                                      << "'abc' is not a valid floating point value";
        QTest::newRow("empty field")
            << QStringList{"0", "", "2", "0", "1"} << "'' is not a valid floating point value";
        QTest::newRow("other separator") << QStringList{"0.5", "1", "2", "0", "1"}
                                         << "'0.5' is not a valid floating point value";
        QTest::newRow("Cyrillic quoted back")
            << QStringList{"0", "1", "2", "0", "один"}
            << QStringLiteral("'один' is not a valid floating point value");
    }
    void failureLeavesWindowUnchanged() {
        QFETCH(QStringList, texts);
        QFETCH(QString, message);
        showActive();
        setFields(texts);
        form->Label1->SetText(QStringLiteral("earlier"));
        QTest::mouseClick(form->Button4, Qt::LeftButton);
        QCOMPARE(failures, QStringList{message});
        QCOMPARE(form->Label1->Text(), QStringLiteral("earlier"));
        QCOMPARE(fields(), texts);
        QVERIFY(form->isVisible());
    }

    // The handler bound by name fails with no signal call of Qt's between it and the form's
    // try block: the click's own (clicked, which sends the notification) stands outside it.
    void failingHandlerCalledOutsideSignals() {
        FailingForm failing;
        QStringList messages;
        connect(&failing, &TForm::ExceptionRaised, this,
                [&](const QString& message) { messages << message; });
        failing.show();
        QVERIFY(QTest::qWaitForWindowExposed(&failing));
        QTest::mouseClick(failing.button, Qt::LeftButton);
        QCOMPARE(messages, QStringList{QStringLiteral("failed")});
        QVERIFY(failing.callsAtClick > 0);
        QCOMPARE(failing.callsAtFailure, failing.callsAtClick);
    }

    void resetAfterFailure() {
        showActive();
        QTest::mouseClick(form->Button4, Qt::LeftButton);
        QCOMPARE(failures.size(), 1);
        QCOMPARE(form->Label1->Text(), QStringLiteral("Label1"));
        form->Edit3->SetText(QStringLiteral("7"));
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(fields(), QStringList(5, QStringLiteral("0")));
        QCOMPARE(form->Label1->Text(), QStringLiteral(" "));
        QCOMPARE(failures.size(), 1);
        QTest::mouseClick(form->Button4, Qt::LeftButton);
        QCOMPARE(failures, QStringList(2, QStringLiteral("Invalid floating point operation")));
        QCOMPARE(form->Label1->Text(), QStringLiteral(" "));
    }

    // However a click reaches the window while a modal box is up (assistive technology
    // presses a button without input events), no handler runs.
    void noHandlerRunsUnderModalBox() {
        showActive();
        form->Label1->SetText(QStringLiteral("earlier"));
        QDialog box;
        box.setWindowModality(Qt::ApplicationModal);
        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        for (TButton* button : {form->Button1, form->Button4, form->Button3})
            button->click();
        QCOMPARE(form->Label1->Text(), QStringLiteral("earlier"));
        QCOMPARE(fields(), QStringList(5, QStringLiteral("0")));
        QCOMPARE(failures, QStringList());
        QVERIFY(form->isVisible());
        box.close();
        form->Button1->click();
        QCOMPARE(form->Label1->Text(), QStringLiteral(" "));
    }

    void exitClosesWindow() {
        showActive();
        QTest::mouseClick(form->Button3, Qt::LeftButton);
        QVERIFY(!form->isVisible());
    }

    void firstActivationSelectsEdit1() {
        showActive();
        QCOMPARE(focusName(), QStringLiteral("Edit1"));
        QCOMPARE(form->Edit1->SelText(), QStringLiteral("0"));
        // The starting "0" is selected, so the typed digit replaces it and gives "5" instead of
        // "05" or "50".
        QTest::keyClicks(form->Edit1, QStringLiteral("5"));
        QCOMPARE(form->Edit1->Text(), QStringLiteral("5"));
    }

    void tabOrderWraps() {
        showActive();
        // Edit1 already has the focus, so the first Tab leads to the second entry. Eight presses
        // visit entries two to eight and then come round to Edit1.
        QStringList forward(std::begin(kTabStops) + 1, std::end(kTabStops));
        forward << kTabStops[0];
        QCOMPARE(focusPath(Qt::Key_Tab, Qt::NoModifier, 8), forward);
        // The forward path ended on Edit1, so going back starts with Button4 and ends on Edit1
        // again, which is the whole list reversed.
        QStringList backward(std::rbegin(kTabStops), std::rend(kTabStops));
        QCOMPARE(focusPath(Qt::Key_Tab, Qt::ShiftModifier, 8), backward);
        // Shift+Tab can arrive as its own key code, Backtab, and has to act the same. The last
        // path left the focus on Edit1, so one step back wraps to Button4.
        QCOMPARE(focusPath(Qt::Key_Backtab, Qt::ShiftModifier, 1), QStringList{"Button4"});
    }

    void arrowsVisitEveryWindowedControl() {
        showActive();
        // Outside a field the arrows go through the captions too, and wrap from StaticText6 to
        // StaticText1. The path stops at Edit1 because there the arrows move the caret, as
        // arrowsMoveCaretInField checks.
        form->Button4->setFocus();
        QCOMPARE(
            focusPath(Qt::Key_Down, Qt::NoModifier, 5),
            (QStringList{"StaticText6", "StaticText1", "StaticText2", "StaticText3", "Edit1"}));
        form->Button1->setFocus();
        // Right steps forward as Down does, and further below Left steps back as Up does.
        QCOMPARE(focusPath(Qt::Key_Right, Qt::NoModifier, 2), (QStringList{"Button3", "Button4"}));
        form->StaticText4->setFocus();
        QCOMPARE(focusPath(Qt::Key_Up, Qt::NoModifier, 1), QStringList{"Edit3"});
        form->StaticText1->setFocus();
        QCOMPARE(focusPath(Qt::Key_Left, Qt::NoModifier, 2),
                 (QStringList{"StaticText6", "Button4"}));
        // From a caption, Tab goes on to the next tab stop after it.
        form->StaticText5->setFocus();
        QCOMPARE(focusPath(Qt::Key_Tab, Qt::NoModifier, 1), QStringList{"Edit4"});
    }

    void arrowsMoveCaretInField() {
        showActive();
        form->Edit2->SetText(QStringLiteral("123"));
        // Focus given with the mouse reason does not select the text, so the caret can be placed
        // and followed. Entry by keyboard would select all of it.
        form->Edit2->setFocus(Qt::MouseFocusReason);
        form->Edit2->SetSelStart(3);
        // Each step starts where the one before left the caret: 3, then 2, 1, 2 and 3. Up acts as
        // Left and Down as Right, and none of them may take the focus out of the field.
        const QList<std::pair<Qt::Key, int>> steps = {
            {Qt::Key_Left, 2}, {Qt::Key_Up, 1}, {Qt::Key_Down, 2}, {Qt::Key_Right, 3}};
        for (const auto& [key, position] : steps) {
            QTest::keyClick(form->Edit2, key);
            QCOMPARE(form->Edit2->SelStart(), position);
            QCOMPARE(focusName(), QStringLiteral("Edit2"));
        }
    }

    void captionsAndLabelNeverTakeFocusByMouse() {
        showActive();
        for (QWidget* w :
             {static_cast<QWidget*>(form->StaticText1), static_cast<QWidget*>(form->StaticText6),
              static_cast<QWidget*>(form->Label1)}) {
            // Through the window, as a real click comes: the caption lets it pass to the form.
            QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {},
                              w->mapTo(form.get(), w->rect().center()));
            // Edit1 got the focus when the window became active, and each click has to leave it
            // there.
            QCOMPARE(focusName(), QStringLiteral("Edit1"));
        }
    }

    void keyboardEntrySelectsWholeText() {
        showActive();
        form->Edit2->SetText(QStringLiteral("12,5"));
        form->Edit5->SetText(QStringLiteral("-3"));
        QTest::keyClick(form->Edit1, Qt::Key_Tab);
        QCOMPARE(form->Edit2->SelText(), QStringLiteral("12,5"));
        // Goes back to Edit1 so that Shift+Tab can be followed from there across the wrap.
        form->Edit1->setFocus(Qt::MouseFocusReason);
        // Each key is sent to a named control, so these lines rely on the tab order: Edit1,
        // Button4, Button3, Button1, then Edit5.
        QTest::keyClick(form->Edit1, Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(form->Button4, Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(form->Button3, Qt::Key_Tab, Qt::ShiftModifier);
        QTest::keyClick(form->Button1, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(focusName(), QStringLiteral("Edit5"));
        QCOMPARE(form->Edit5->SelText(), QStringLiteral("-3"));
        // Entering a field from a caption with an arrow key selects its text as well, not only
        // entering with Tab.
        form->StaticText5->setFocus();
        QTest::keyClick(form->StaticText5, Qt::Key_Right);
        QCOMPARE(form->Edit4->SelText(), QStringLiteral("0"));
    }

    void mouseClickPlacesCaret() {
        showActive();
        form->Edit3->SetText(QStringLiteral("12345"));
        // The point lies to the right of the five digits, so the caret goes behind the last one,
        // to position 5. Nothing is selected, unlike on entry by keyboard.
        QTest::mouseClick(form->Edit3, Qt::LeftButton, {}, QPoint(70, 10));
        QCOMPARE(focusName(), QStringLiteral("Edit3"));
        QCOMPARE(form->Edit3->SelLength(), 0);
        QCOMPARE(form->Edit3->SelStart(), 5);
    }

    void enterAndSpacePressFocusedButton_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Return") << Qt::Key_Return;
        QTest::newRow("Enter") << Qt::Key_Enter;
        QTest::newRow("Space") << Qt::Key_Space;
    }
    void enterAndSpacePressFocusedButton() {
        QFETCH(Qt::Key, key);
        showActive();
        setFields({"0", "1", "2", "0", "2"});
        form->Button4->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form->Button4, key);
        QCOMPARE(form->Label1->Text(), QStringLiteral("1"));
        form->Button1->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form->Button1, key);
        QCOMPARE(form->Label1->Text(), QStringLiteral(" "));
        QCOMPARE(focusName(), QStringLiteral("Button1"));
        QCOMPARE(failures, QStringList());
    }

    void enterAndEscapePressNothingElsewhere() {
        showActive();
        setFields({"0", "1", "2", "0", "2"});
        for (QWidget* w :
             {static_cast<QWidget*>(form->Edit1), static_cast<QWidget*>(form->StaticText2)}) {
            w->setFocus(Qt::TabFocusReason);
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
                QTest::keyClick(w, key);
        }
        form->Button4->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form->Button4, Qt::Key_Escape);
        QCOMPARE(form->Label1->Text(), QStringLiteral("Label1"));
        QVERIFY(form->isVisible());
        QCOMPARE(failures, QStringList());
        for (const char* name : kTabStops) {
            if (auto* button = qobject_cast<QPushButton*>(control<QWidget>(name)))
                QVERIFY(!button->isDefault() && !button->autoDefault());
        }
    }

    void fieldHasNoLengthLimit() {
        const QString text(100'000, u'7');
        form->Edit1->SetText(text);
        QCOMPARE(form->Edit1->Text(), text);
        form->Edit1->SetSelStart(form->Edit1->Text().size());
        QTest::keyClicks(form->Edit1, QStringLiteral("8"));
        QCOMPARE(form->Edit1->Text().size(), 100'001);
    }

    // A field of a great many characters holds its caret still while it has the focus, and
    // gives the desktop's blinking back when it loses it.
    void longFieldHoldsCaretWhileFocused() {
        showActive();
        const int desktop = QApplication::cursorFlashTime();
        // If the desktop did not blink its caret, the value would be 0 throughout and the
        // comparisons below could not tell held from given back.
        QVERIFY(desktop > 0);
        form->Edit3->SetText(QString(1'000'000, u'7'));
        form->Edit3->setFocus(Qt::TabFocusReason);
        // The flash time belongs to the whole application, and 0 stops the blinking in all its
        // fields. That is why the long field has to give the value back when it loses the focus.
        QCOMPARE(QApplication::cursorFlashTime(), 0);
        form->Edit4->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::cursorFlashTime(), desktop);
        form->Edit3->setFocus(Qt::TabFocusReason);
        // The field shrinks while it still has the focus, so blinking must return when the text
        // changes, without waiting for a focus change.
        form->Edit3->SetText(QStringLiteral("7"));
        QCOMPARE(QApplication::cursorFlashTime(), desktop);
    }

    void millionCharactersFailOnce() {
        showActive();
        const QString text(1'000'000, u'x');
        form->Edit2->SetText(text);
        QTest::mouseClick(form->Button4, Qt::LeftButton);
        // One message quotes the whole text, a million characters uncut, and the list holding only
        // that entry shows it was raised once.
        QCOMPARE(failures, QStringList{"'" + text + "' is not a valid floating point value"});
        QCOMPARE(form->Edit2->Text().size(), text.size());
    }

    // A field of a great many characters gives its line edit only a part of the text to lay
    // out, yet the caret keys, a click, typing and deleting act on the whole text.
    void longFieldEditsWholeText() {
        showActive();
        // A plain string that gets the same edits as the field. Comparing the two shows whether
        // the position inside the shown part was turned correctly into a position in the whole
        // text.
        QString model = digits(300'000);
        TEdit* field = form->Edit3;
        field->SetText(model);
        field->setFocus(Qt::MouseFocusReason);
        QVERIFY(shownPart(field).size() < 10'000);
        field->SetSelStart(field->Text().size());
        // Up and Left take turns, and each moves the caret one character back, so 5000 presses
        // bring it from 300,000 to 295,000.
        for (int i = 0; i < 5000; ++i)
            QTest::keyClick(field, i % 2 ? Qt::Key_Left : Qt::Key_Up);
        qsizetype caret = model.size() - 5000;
        QCOMPARE(field->SelStart(), caret);
        QTest::keyClicks(field, QStringLiteral("ab"));
        model.insert(caret, QStringLiteral("ab"));
        // The caret now stands behind "ab", at 295,002. Backspace removes the b and leaves it at
        // 295,001; Delete then takes the digit after it and the caret stays. One letter has come
        // in and one digit gone, so the length is 300,000 again.
        caret += 2;
        QTest::keyClick(field, Qt::Key_Backspace);
        model.remove(--caret, 1);
        QTest::keyClick(field, Qt::Key_Delete);
        model.remove(caret, 1);
        QCOMPARE(field->SelStart(), caret);
        QCOMPARE(field->Text(), model);
        // Home and End have to reach the ends of the whole text, not those of the part being
        // shown, so the letters land at the very front and back.
        QTest::keyClick(field, Qt::Key_Home);
        QTest::keyClicks(field, QStringLiteral("c"));
        model.prepend(u'c');
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, QStringLiteral("d"));
        model.append(u'd');
        QCOMPARE(field->Text(), model);
        // The caret was just at the end, so the line edit shows the tail of the text. A click near
        // its left edge therefore means a position far into the text; 0 would mean that the start
        // of the shown part was not counted.
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(3, 10));
        const int clicked = field->SelStart();
        QVERIFY(clicked > 0 && clicked < model.size());
        QTest::keyClicks(field, QStringLiteral("e"));
        // Typing goes in at the position the field reported for the click, so the position and the
        // edit must agree.
        model.insert(clicked, u'e');
        QCOMPARE(field->Text(), model);
    }

    // A text set through the line edit, by code that digs it out of the field, is the field's
    // whole text, long or short, whatever the field held before; the field's property, read as
    // code that knows it only as a widget reads it, is the whole text.
    void textSetThroughLineEditIsWholeText() {
        TEdit* field = form->Edit3;
        QWidget* widget = field;
        QLineEdit* lineEdit = field->findChild<QLineEdit*>();
        const QString first = digits(200'000);
        const QString second = QString(150'000, u'5');
        lineEdit->setText(first);
        QCOMPARE(field->Text(), first);
        QTRY_VERIFY(shownPart(field).size() < 10'000);
        // Code that reads the field by its property reads the whole text too.
        QCOMPARE(widget->property("text").toString(), first);
        QCOMPARE(widget->metaObject()->userProperty().read(widget).toString(), first);
        lineEdit->setText(second);
        QCOMPARE(field->Text(), second);
        QTRY_VERIFY(shownPart(field).size() < 10'000);
        QCOMPARE(field->Text(), second);
        lineEdit->setText(QStringLiteral("0"));
        QCOMPARE(field->Text(), QStringLiteral("0"));
        QCOMPARE(shownPart(field), QStringLiteral("0"));
    }

    // The part of a long field its line edit holds never splits a character outside the
    // basic plane, wherever the caret is.
    void longFieldKeepsCharactersWhole() {
        QString text;
        // This character takes two UTF-16 units, so the text is 200,000 units long with a pair
        // starting at each even position.
        for (int i = 0; i < 100'000; ++i)
            text += QString::fromUcs4(U"\U0001F600", 1);
        TEdit* field = form->Edit3;
        field->SetText(text);
        // The two ends, and three odd positions that fall in the middle of a pair, which is where
        // a cut measured from the caret could split a character.
        for (int position : {0, 3001, 100'001, 196'999, 200'000}) {
            field->SetSelStart(position);
            const QString shown = shownPart(field);
            QVERIFY(shown.size() < 10'000);
            // A part starting with a low surrogate or ending with a high one has lost the other
            // half of a character.
            QVERIFY2(!shown.front().isLowSurrogate() && !shown.back().isHighSurrogate(),
                     qPrintable(QString::number(position)));
        }
        // Moving the caret changes which part is held, but must not change the text.
        QCOMPARE(field->Text(), text);
    }

    // The selection of a long field reaches past the part its line edit holds: copied, cut
    // and replaced whole. A field shortened by an edit holds its text as a short one does; a
    // long paste makes a short field long.
    void longFieldSelectsCopiesAndReplacesWholeText() {
        showActive();
        const QString text = digits(300'000);
        TEdit* field = form->Edit3;
        field->SetText(text);
        // Tab from the field before enters Edit3 by keyboard, which selects its whole text,
        // including what the line edit does not hold.
        form->Edit2->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(form->Edit2, Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("Edit3"));
        QCOMPARE(field->SelText(), text);
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), text);

        // Drops the selection and puts the caret at the end. From there 3500 steps with Shift
        // select exactly the last 3500 characters.
        field->SetSelStart(field->Text().size());
        for (int i = 0; i < 3500; ++i)
            QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(field->SelText(), text.right(3500));
        QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), text.right(3500));
        QCOMPARE(field->Text(), text.chopped(3500));
        // After the cut the caret is at the new end, 296,500, so Shift+Home selects all that is
        // left, and the next typed character replaces it.
        QTest::keyClick(field, Qt::Key_Home, Qt::ShiftModifier);
        QCOMPARE(field->SelText(), text.chopped(3500));
        QTest::keyClicks(field, QStringLiteral("5"));
        QCOMPARE(field->Text(), QStringLiteral("5"));
        QCOMPARE(shownPart(field), QStringLiteral("5"));

        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(field->Text(), u'5' + text);
        // The paste goes in after the "5", so the caret ends at 1 + 300,000. The field is long
        // again, and its line edit goes back to holding only a part.
        QCOMPARE(field->SelStart(), text.size() + 1);
        QVERIFY(shownPart(field).size() < 10'000);
    }

    // Text brought in from outside, a drop or an input method's finished text, lands whole
    // where it enters, the caret after it, in a short field or a long one, and leaves the line
    // edit a part of a long text to lay out.
    void textBroughtInLandsWhole_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<int>("brought");
        for (const bool dropped : {true, false}) {
            const char* way = dropped ? "drop" : "input method";
            QTest::addRow("%s, short into short", way) << 12 << dropped << 3;
            QTest::addRow("%s, long into short", way) << 12 << dropped << 200'000;
            QTest::addRow("%s, short into long", way) << 300'000 << dropped << 3;
            QTest::addRow("%s, long into long", way) << 300'000 << dropped << 200'000;
        }
    }
    void textBroughtInLandsWhole() {
        QFETCH(int, length);
        QFETCH(bool, dropped);
        QFETCH(int, brought);
        showActive();
        TEdit* field = form->Edit3;
        const QString text = digits(length);
        const QString bringing(brought, u'a');
        field->SetText(text);
        field->setFocus(Qt::MouseFocusReason);
        QString expected = text;
        qsizetype caret;
        if (dropped) {
            const QPoint at(4, field->height() / 2);
            const qsizetype position = field->PositionAt(at);
            QMimeData data;
            data.setText(bringing);
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(field, &enter);
            QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(field, &move);
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(field, &drop);
            QVERIFY(drop.isAccepted());
            expected.insert(position, bringing);
            caret = position + brought;
        } else {
            field->Select(5, length - 5);
            QInputMethodEvent commit;
            commit.setCommitString(bringing);
            QCoreApplication::sendEvent(field, &commit);
            expected.replace(5, length - 10, bringing);
            caret = 5 + brought;
        }
        QVERIFY(field->Text() == expected);
        QCOMPARE(field->SelStart(), caret);
        QCOMPARE(field->SelLength(), 0);
        QTRY_VERIFY(shownPart(field).size() < 10'000);
    }

    // The field's context menu acts on a long field's whole selection.
    void longFieldContextMenuActsOnWholeText() {
        showActive();
        const QString text = digits(300'000);
        TEdit* field = form->Edit3;
        field->SetText(text);
        field->setFocus(Qt::MouseFocusReason);
        // Opens the field's context menu, triggers the entry with the given text and closes the
        // menu. An entry that is not found triggers nothing, so the check after the call fails.
        const auto choose = [&](const QString& entry) {
            // The two warnings must be announced before the menu opens. Qt Test also fails a test
            // in which an announced message never comes, so each call announces them once for its
            // own menu.
            QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
            QTest::ignoreMessage(QtWarningMsg,
                                 "This plugin does not support grabbing the keyboard");
            const QPoint centre = field->rect().center();
            QContextMenuEvent request(QContextMenuEvent::Mouse, centre, field->mapToGlobal(centre));
            QCoreApplication::sendEvent(field, &request);
            // The menu is already open when sendEvent() returns, so it can be used straight away.
            // The label's menu in resultCopiedFromContextMenu has to be reached from a timer.
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (QAction* action : menu->actions()) {
                // An entry may carry its shortcut after a tab character, so only the part before
                // it is compared. The ampersand belongs to the text, which is why callers write
                // "&Copy" and "Cu&t".
                if (action->text().section(u'\t', 0, 0) == entry)
                    action->trigger();
            }
            // Triggering an action from code does not close the menu, and it would otherwise
            // remain the active popup at the next call.
            menu->close();
        };
        choose(QStringLiteral("Select All"));
        QCOMPARE(field->SelText(), text);
        // Emptied first so that text left by an earlier copy cannot make the next check pass.
        QGuiApplication::clipboard()->clear();
        choose(QStringLiteral("&Copy"));
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        choose(QStringLiteral("Delete"));
        QCOMPARE(field->Text(), QString());
        choose(QStringLiteral("&Paste"));
        QCOMPARE(field->Text(), text);
        // Pasting leaves nothing selected, so the text is selected again before cutting. The
        // earlier Delete could still use the selection made by Select All, since copying keeps it.
        field->SelectAll();
        choose(QStringLiteral("Cu&t"));
        QCOMPARE(field->Text(), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
    }

    // What the field's context menu leaves, chosen as a user chooses (the menu closes, then its
    // entry acts): its entries act on the selection as it was, long field or short, whichever
    // way the selection was made, and the selection or caret they leave is the field's once
    // the focus is back, so that typing replaces it.
    void contextMenuLeavesSelection_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("clipboardLength");
        const struct {
            const char* name;
            int length, anchor, caret;
        } selections[] = {
            {"short", 12, 3, 7},
            {"short backward", 12, 7, 3},
            {"long, beyond the line edit's part", 300'000, 1000, 250'000},
            {"long backward, beyond the line edit's part", 300'000, 250'000, 1000},
        };
        // No entry: the menu closed with Esc.
        for (const char* entry : {"", "&Copy", "Cu&t", "&Paste", "Delete", "Select All"}) {
            for (const auto& selection : selections) {
                QTest::addRow("%s, %s", selection.name, *entry ? entry : "Esc")
                    << selection.length << selection.anchor << selection.caret
                    << QString::fromLatin1(entry) << 2;
            }
        }
        // A paste that makes a short field long replaces its selection all the same.
        QTest::newRow("short, a long &Paste") << 12 << 3 << 7 << "&Paste" << 200'000;
        QTest::newRow("short backward, a long &Paste") << 12 << 7 << 3 << "&Paste" << 200'000;
    }
    void contextMenuLeavesSelection() {
        QFETCH(int, length);
        QFETCH(int, anchor);
        QFETCH(int, caret);
        QFETCH(QString, entry);
        QFETCH(int, clipboardLength);
        showActive();
        const QString text = digits(length);
        const int start = std::min(anchor, caret);
        const QString selected = text.sliced(start, std::abs(caret - anchor));
        const QString clipboard(clipboardLength, u'a');
        // What the entry leaves: the text, the selection from the anchor to the caret, and
        // the clipboard.
        QString leftText = text;
        int leftAnchor = anchor;
        int leftCaret = caret;
        QString leftClipboard = clipboard;
        if (entry == QLatin1String("&Copy")) {
            leftClipboard = selected;
        } else if (entry == QLatin1String("Select All")) {
            leftAnchor = 0;
            leftCaret = length;
        } else if (!entry.isEmpty()) {
            const QString inserted = entry == QLatin1String("&Paste") ? clipboard : QString();
            leftText.replace(start, selected.size(), inserted);
            leftAnchor = leftCaret = start + inserted.size();
            if (entry == QLatin1String("Cu&t"))
                leftClipboard = selected;
        }

        TEdit* field = form->Edit3;
        field->SetText(text);
        field->setFocus(Qt::MouseFocusReason);
        field->Select(anchor, caret);
        QGuiApplication::clipboard()->setText(clipboard);
        QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
        QTest::ignoreMessage(QtWarningMsg, "This plugin does not support grabbing the keyboard");
        const QPoint centre = field->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Mouse, centre, field->mapToGlobal(centre));
        QCoreApplication::sendEvent(field, &request);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        if (entry.isEmpty()) {
            QTest::keyClick(menu, Qt::Key_Escape);
        } else {
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->text().section(u'\t', 0, 0) == entry)
                    chosen = action;
            }
            QVERIFY(chosen && chosen->isEnabled());
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        }
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // Offscreen, the window becomes active again only when asked.
        form->activateWindow();
        QTRY_COMPARE(QApplication::focusWidget(), field);

        QVERIFY(field->Text() == leftText);
        QCOMPARE(field->SelStart(), std::min(leftAnchor, leftCaret));
        QCOMPARE(field->SelLength(), std::abs(leftCaret - leftAnchor));
        QCOMPARE(field->CaretPosition(), leftCaret);
        QVERIFY(QGuiApplication::clipboard()->text() == leftClipboard);
        QTest::keyClicks(field, QStringLiteral("z"));
        leftText.replace(std::min(leftAnchor, leftCaret), std::abs(leftCaret - leftAnchor),
                         QStringLiteral("z"));
        QVERIFY(field->Text() == leftText);
    }

    void scrollsWhenSmallerThanControls() {
        showActive();
        // The sizes below are those of the client area, so the difference between form and
        // scroller is added to each one to get the window size that produces it.
        auto* scroller = form->findChild<QScrollArea*>();
        // The window's own frame round the client area.
        const QSize frame = form->size() - scroller->size();
        const QRect button3 = form->Button3->geometry();
        form->resize(QSize(600, 500) + frame);
        // The layout follows a resize through the event loop, so the size is waited for. Enlarging
        // must neither move nor stretch the controls.
        QTRY_COMPARE(scroller->size(), QSize(600, 500));
        QCOMPARE(form->Button3->geometry(), button3);
        QVERIFY(!scroller->horizontalScrollBar()->isVisible());
        QVERIFY(!scroller->verticalScrollBar()->isVisible());
        // The smallest client area that shows all controls without scroll bars. The next two sizes
        // each go one pixel below it in one direction.
        form->resize(QSize(335, 225) + frame);
        QTRY_COMPARE(scroller->size(), QSize(335, 225));
        QVERIFY(!scroller->horizontalScrollBar()->isVisible());
        QVERIFY(!scroller->verticalScrollBar()->isVisible());
        // One pixel too narrow, with height to spare. The spare height matters, since the
        // horizontal bar takes some of it and would otherwise bring up the vertical bar as well.
        form->resize(QSize(334, 400) + frame);
        QTRY_VERIFY(scroller->horizontalScrollBar()->isVisible() &&
                    !scroller->verticalScrollBar()->isVisible());
        // The other way round: one pixel too low, with width left for the vertical bar.
        form->resize(QSize(400, 224) + frame);
        QTRY_VERIFY(scroller->verticalScrollBar()->isVisible() &&
                    !scroller->horizontalScrollBar()->isVisible());
        QCOMPARE(form->Button3->geometry(), button3);
        // The scroll bars lie within the frame, clear of the caption bar and the border.
        const QRect client = scroller->geometry();
        for (const QScrollBar* bar :
             {scroller->horizontalScrollBar(), scroller->verticalScrollBar()})
            QVERIFY(client.contains(QRect(bar->mapTo(form.get(), QPoint()), bar->size())));
    }

    void drawsItsOwnFrame() {
        showActive();
        auto* caption = form->findChild<CaptionBar*>();
        auto* scroller = form->findChild<QScrollArea*>();
        QVERIFY(caption && scroller);
        QCOMPARE(form->frameGeometry(), QRect(402, 375, 400, 280));
        // A border all round, the caption bar inside it along the top, the client area below
        // it; the caption as high as the style's title bar.
        const int border = caption->x();
        QVERIFY(border > 0);
        // Both follow the screen's resolution as the window's text does.
        const qreal scale = form->logicalDpiY() / 96.0;
        QVERIFY(border >= qFloor(4 * scale) && caption->height() >= qFloor(18 * scale));
        QCOMPARE(caption->geometry(),
                 QRect(border, border, 400 - 2 * border, caption->barHeight()));
        QVERIFY(caption->height() >= QFontMetrics(form->font()).height());
        QCOMPARE(scroller->geometry(),
                 QRect(border, caption->geometry().bottom() + 1, 400 - 2 * border,
                       280 - 2 * border - caption->height()));

        QCOMPARE(caption->focusPolicy(), Qt::NoFocus);
        // To assistive technology the title is the window's name; the drawn caption, as a
        // window manager's, is in no tree, and the rest of the window is there as it was.
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Интерполяция"));
        QList<QObject*> shown;
        for (int i = 0; i < window->childCount(); ++i) {
            shown << window->child(i)->object();
            QCOMPARE(window->indexOfChild(window->child(i)), i);
        }
        QCOMPARE(shown, QList<QObject*>{scroller});
        QCOMPARE(window->child(window->childCount()), nullptr);
        QCOMPARE(window->indexOfChild(QAccessible::queryAccessibleInterface(caption)), -1);
        QCOMPARE(window->childAt(caption->mapToGlobal(caption->rect().center()).x(),
                                 caption->mapToGlobal(caption->rect().center()).y()),
                 nullptr);

        // A double-click maximizes nothing, a right-click opens nothing, and neither takes
        // the focus from where it is.
        const QPoint middle = caption->mapTo(form.get(), caption->rect().center());
        QTest::mouseDClick(form->windowHandle(), Qt::LeftButton, {}, middle);
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, middle);
        QCOMPARE(form->windowState(), Qt::WindowNoState);
        QCOMPARE(form->frameGeometry(), QRect(402, 375, 400, 280));
        QVERIFY(!QApplication::activePopupWidget());
        QCOMPARE(focusName(), QStringLiteral("Edit1"));
    }

    void borderShowsResizeCursors_data() {
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<Qt::CursorShape>("shape");
        QTest::newRow("top left corner") << QPoint(1, 1) << Qt::SizeFDiagCursor;
        // Eleven pixels further down the left edge the cursor is still the diagonal one, so a
        // corner reaches along the edge beyond the border's own width.
        QTest::newRow("left edge near the top") << QPoint(1, 12) << Qt::SizeFDiagCursor;
        // The last pixel of a 400 by 280 window, which must still count as border.
        QTest::newRow("bottom right corner") << QPoint(399, 279) << Qt::SizeFDiagCursor;
        QTest::newRow("top right corner") << QPoint(398, 1) << Qt::SizeBDiagCursor;
        QTest::newRow("bottom left corner") << QPoint(1, 278) << Qt::SizeBDiagCursor;
        QTest::newRow("left edge") << QPoint(1, 140) << Qt::SizeHorCursor;
        QTest::newRow("right edge") << QPoint(398, 140) << Qt::SizeHorCursor;
        QTest::newRow("top edge") << QPoint(200, 0) << Qt::SizeVerCursor;
        QTest::newRow("bottom edge") << QPoint(200, 279) << Qt::SizeVerCursor;
    }
    void borderShowsResizeCursors() {
        QFETCH(QPoint, position);
        QFETCH(Qt::CursorShape, shape);
        showActive();
        // The move goes through the window, because the form has to work out from the position
        // which part of its border is meant.
        QTest::mouseMove(form->windowHandle(), position);
        QTRY_COMPARE(form->cursor().shape(), shape);
        // Over the caption bar and the client area the arrow stays.
        auto* caption = form->findChild<CaptionBar*>();
        // A widget without a cursor of its own takes its parent's, which at this moment is a
        // resize shape. Both children therefore need the arrow set on themselves.
        QCOMPARE(caption->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(form->findChild<QScrollArea*>()->cursor().shape(), Qt::ArrowCursor);
    }

    void captionShowsActivation() {
        showActive();
        auto* caption = form->findChild<CaptionBar*>();
        const QImage active = caption->grab().toImage();
        // Which is which, not only that they differ: the active bar is drawn in the active
        // highlight's hue, beside the title, and the inactive one is not.
        const QColor highlight = form->palette().color(QPalette::Active, QPalette::Highlight);
        const auto beside = [&](const QImage& bar) {
            const qreal ratio = bar.devicePixelRatio();
            return bar.pixelColor(int(caption->height() * ratio), bar.height() / 2);
        };
        const auto highlighted = [&](const QColor& colour) {
            const int hues = std::abs(colour.hsvHue() - highlight.hsvHue());
            return colour.hsvSaturation() > highlight.hsvSaturation() / 3 &&
                   std::min(hues, 360 - hues) < 20;
        };
        QVERIFY2(highlighted(beside(active)),
                 qPrintable(QStringLiteral("active: %1, the highlight %2")
                                .arg(beside(active).name(), highlight.name())));
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QTRY_VERIFY(!form->isActiveWindow());
        const QImage inactive = caption->grab().toImage();
        QVERIFY(active != inactive);
        QVERIFY2(!highlighted(beside(inactive)),
                 qPrintable(QStringLiteral("inactive: %1, the highlight %2")
                                .arg(beside(inactive).name(), highlight.name())));
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(caption->grab().toImage(), active);
    }

    // Both top corners of the caption bar show the frame wherever the style's rounded outline
    // leaves them: along each row from the bar's end, every pixel up to the outline is the
    // frame's colour, down to the row that starts with the outline.
    void captionCornersShowTheFrame() {
        showActive();
        auto* caption = form->findChild<CaptionBar*>();
        const QImage window = form->grab().toImage();
        const qreal ratio = window.devicePixelRatio();
        const QRect bar(caption->geometry().topLeft() * ratio, caption->size() * ratio);
        const QRgb frame = window.pixel(bar.left() - 1, bar.center().y());
        const QRgb outline = window.pixel(bar.center().x(), bar.top());
        QVERIFY(outline != frame);
        int outside = 0;
        for (const bool left : {true, false}) {
            const auto pixel = [&](int x, int y) {
                return window.pixel(left ? bar.left() + x : bar.right() - x, bar.top() + y);
            };
            for (int y = 0; y < bar.height() / 2 && pixel(0, y) != outline; ++y) {
                for (int x = 0; x < bar.width() / 4 && pixel(x, y) != outline; ++x, ++outside)
                    QVERIFY2(pixel(x, y) == frame,
                             qPrintable(QStringLiteral("%1 corner: %2 at %3,%4, not the frame's %5")
                                            .arg(left ? u"left" : u"right")
                                            .arg(pixel(x, y), 0, 16)
                                            .arg(x)
                                            .arg(y)
                                            .arg(frame, 0, 16)));
            }
        }
        // The outline is rounded: there are corners to see.
        QVERIFY(outside >= 2);
    }

    // A border all round the window, drawn unlike the client area.
    void borderDrawnRoundTheWindow() {
        showActive();
        const QImage window = form->grab().toImage();
        const qreal ratio = window.devicePixelRatio();
        auto* scroller = form->findChild<QScrollArea*>();
        const QPoint inside = scroller->geometry().topLeft() + QPoint(1, 1);
        const QRgb client = window.pixel(inside * ratio);
        const int right = window.width() - 1;
        const int bottom = window.height() - 1;
        for (const QPoint& edge : {QPoint(0, bottom / 2), QPoint(right, bottom / 2),
                                   QPoint(right / 2, 0), QPoint(right / 2, bottom)})
            QVERIFY2(window.pixel(edge) != client,
                     qPrintable(QStringLiteral("%1,%2 is the client area's %3")
                                    .arg(edge.x())
                                    .arg(edge.y())
                                    .arg(client, 0, 16)));
    }

    // Shrunk as far as it goes, the window keeps its whole title on the caption bar, its border
    // and both scroll bars of the client area whole.
    void minimumSizeKeepsTitleBorderAndScrollBars() {
        showActive();
        auto* caption = form->findChild<CaptionBar*>();
        auto* scroller = form->findChild<QScrollArea*>();
        const QList<int> whole = titleInk(form->grab(caption->geometry()).toImage());
        // The whole title, in the window's font, bold: its ink as wide as the bold title's
        // advance, less the glyphs' side bearings.
        QFont bold = form->font();
        bold.setBold(true);
        const int advance = QFontMetrics(bold).horizontalAdvance(form->windowTitle());
        QVERIFY2(whole.size() <= advance && whole.size() >= advance - caption->height() / 4,
                 qPrintable(
                     QStringLiteral("ink %1 for an advance of %2").arg(whole.size()).arg(advance)));
        const int barHeight = caption->height();
        form->resize(1, 1);
        QTRY_COMPARE(form->size(), form->minimumSize());
        QVERIFY(form->width() < 400 && form->height() < 280);
        QCOMPARE(caption->height(), barHeight);
        QVERIFY(form->rect().contains(caption->geometry()));
        QCOMPARE(titleInk(form->grab(caption->geometry()).toImage()), whole);
        const int border = caption->x();
        QVERIFY(border > 0);
        QCOMPARE(scroller->geometry(),
                 form->rect().adjusted(border, border + caption->height(), -border, -border));
        QTRY_VERIFY(scroller->horizontalScrollBar()->isVisible() &&
                    scroller->verticalScrollBar()->isVisible());
        // Each scroll bar as long as its arrows and least slider, as thick as the style's: its
        // size hint, where its minimumSizeHint() is (-1,-1) and would hold any size.
        for (const QScrollBar* bar :
             {scroller->horizontalScrollBar(), scroller->verticalScrollBar()}) {
            const QSize least = bar->sizeHint();
            QVERIFY(least.width() > 0 && least.height() > 0);
            QVERIFY2(bar->width() >= least.width() && bar->height() >= least.height(),
                     qPrintable(QStringLiteral("a scroll bar of %1x%2, its least %3x%4")
                                    .arg(bar->width())
                                    .arg(bar->height())
                                    .arg(least.width())
                                    .arg(least.height())));
            QVERIFY(scroller->geometry().contains(
                QRect(bar->mapTo(form.get(), QPoint()), bar->size())));
        }
        // The border is there to take the window larger again, its corner too.
        const QPoint corner(form->width() - 1, form->height() - 1);
        QTest::mouseMove(form->windowHandle(), corner);
        QTRY_COMPARE(form->cursor().shape(), Qt::SizeFDiagCursor);
    }

    // Whatever puts the window there, it leaves the maximized and full-screen states at once,
    // for its designed place and size.
    void neverMaximizedOrFullScreen_data() {
        QTest::addColumn<Qt::WindowStates>("state");
        QTest::newRow("maximized") << Qt::WindowStates(Qt::WindowMaximized);
        QTest::newRow("full screen") << Qt::WindowStates(Qt::WindowFullScreen);
    }
    void neverMaximizedOrFullScreen() {
        QFETCH(Qt::WindowStates, state);
        showActive();
        QSignalSpy states(form->windowHandle(), &QWindow::windowStateChanged);
        form->setWindowState(state);
        QTRY_COMPARE(form->windowState(), Qt::WindowNoState);
        // It was there, for a moment.
        QVERIFY(states.size() >= 2);
        QTRY_COMPARE(form->frameGeometry(), QRect(402, 375, 400, 280));
    }

    void accessibleNamesFollowCaptions_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("X1") << "StaticText1"
                            << "Edit1"
                            << "X1";
        QTest::newRow("X") << "StaticText2"
                           << "Edit2"
                           << "X";
        QTest::newRow("X2") << "StaticText3"
                            << "Edit3"
                            << "X2";
        QTest::newRow("Y1") << "StaticText4"
                            << "Edit4"
                            << "Y1";
        QTest::newRow("Y2") << "StaticText5"
                            << "Edit5"
                            << "Y2";
        // The result's accessible name is not the caption's text "Y", unlike the five fields
        // above, whose names match their captions.
        QTest::newRow("Y") << "StaticText6"
                           << "Label1" << QStringLiteral("Результат");
    }
    void accessibleNamesFollowCaptions() {
        QFETCH(QString, caption);
        QFETCH(QString, control);
        QFETCH(QString, name);
        auto* label = form->findChild<QLabel*>(caption);
        QWidget* target = form->findChild<QWidget*>(control);
        // The buddy link is what ties a caption to its control, and the Label relation checked
        // below has to lead back to that caption and no other.
        QCOMPARE(label->buddy(), target);
        QCOMPARE(label->accessibleName(), label->text());
        QCOMPARE(target->accessibleName(), name);
        QVERIFY(!target->accessibleDescription().isEmpty());
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(target);
        const auto labels = accessible->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.front().first->object(), label);
    }

    void resultReadableUnderItsName() {
        showActive();
        setFields({"0", "1", "3", "0", "1"});
        QTest::mouseClick(form->Button4, Qt::LeftButton);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(form->Label1);
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Результат"));
        QVERIFY(accessible->textInterface());
        // An end of -1 means up to the end of the text. All of the result can be read, although
        // the label draws only what fits into it.
        QCOMPARE(accessible->textInterface()->text(0, -1), QStringLiteral("0,333333333333333"));
        // Seventeen characters: the 0, the comma and fifteen digits.
        QCOMPARE(accessible->textInterface()->characterCount(), 17);
        int runStart = -1, runEnd = -1;
        // Asked in the middle of the text, the run still covers all of it, since the label has one
        // format throughout.
        accessible->textInterface()->attributes(3, &runStart, &runEnd);
        QCOMPARE(std::pair(runStart, runEnd), std::pair(0, 17));
        // A screen reader's mouse review: the character under a point is the one drawn there.
        QAccessibleTextInterface* text = accessible->textInterface();
        const QRect shown = QRect(form->Label1->mapToGlobal(QPoint()), form->Label1->size());
        for (int offset = 0; offset < 17; ++offset) {
            const QRect r = text->characterRect(offset);
            // The end of the result is cut off at the label's edge, so characters whose centre
            // lies outside are not drawn, and no point is tried for them.
            if (shown.contains(r.center()))
                QCOMPARE(text->offsetAtPoint(r.center()), offset);
        }
        QCOMPARE(text->characterRect(0).topLeft(), shown.topLeft());
        // 17 is one past the last character, where nothing is drawn, so the rectangle is empty.
        // The points one pixel to the left and one above the label likewise belong to no
        // character.
        QCOMPARE(text->characterRect(17), QRect());
        QCOMPARE(text->offsetAtPoint(shown.topLeft() + QPoint(-1, 0)), -1);
        QCOMPARE(text->offsetAtPoint(shown.topLeft() + QPoint(0, -1)), -1);
    }

    // A screen reader reads a field's line from its attribute runs, and its text, caret and
    // selection are the whole text's, however long the field.
    void fieldReadByAssistiveTechnology_data() {
        // The short row is held whole by the line edit and the other only in part. Both go through
        // the same checks, so a reader cannot tell them apart.
        QTest::addColumn<qsizetype>("length");
        QTest::newRow("short") << qsizetype(5);
        QTest::newRow("held in a window") << qsizetype(200'000);
    }
    void fieldReadByAssistiveTechnology() {
        QFETCH(qsizetype, length);
        const QString whole = digits(length);
        form->Edit2->SetText(whole);
        // Selects positions 2 up to 5 with the caret at 5. In the short row that is also the end
        // of the text.
        form->Edit2->Select(2, 5);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(form->Edit2);
        QCOMPARE(accessible->role(), QAccessible::EditableText);
        QCOMPARE(accessible->text(QAccessible::Value), whole);
        QAccessibleTextInterface* text = accessible->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), int(length));
        QCOMPARE(text->text(0, -1), whole);
        QCOMPARE(text->text(int(length) - 3, int(length)), whole.last(3));
        int start = -1, end = -1;
        QCOMPARE(text->attributes(0, &start, &end), QString());
        QCOMPARE(std::pair(start, end), std::pair(0, int(length)));
        // The position after the last character is where the caret stands at the end of a line. It
        // must still report the whole line as its run, not an empty one.
        text->attributes(int(length), &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(0, int(length)));
        QCOMPARE(text->selectionCount(), 1);
        text->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(2, 5));
        QCOMPARE(text->cursorPosition(), 5);

        // Edits act on the whole text, as typing would.
        QAccessibleEditableTextInterface* editable = accessible->editableTextInterface();
        QVERIFY(editable);
        // With "01234" the steps give "012ab", then "x012ab", then "x2ab". The end is changed
        // first, so its positions still count from the original text.
        editable->replaceText(int(length) - 2, int(length), QStringLiteral("ab"));
        editable->insertText(0, QStringLiteral("x"));
        editable->deleteText(1, 3);
        // For the short row this is "x", one digit from position 2, and "ab". What survives of the
        // original is all but its first two and last two characters.
        QCOMPARE(form->Edit2->Text(), u'x' + whole.sliced(2, length - 4) + QStringLiteral("ab"));
    }

    void fieldCharactersWhereDrawn() {
        showActive();
        form->Edit1->SetText(QStringLiteral("12345,678"));
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(form->Edit1)->textInterface();
        const QRect shown(form->Edit1->mapToGlobal(QPoint()), form->Edit1->size());
        for (int offset = 0; offset < 9; ++offset) {
            const QRect r = text->characterRect(offset);
            // The short text fits into the field, so each rectangle must lie inside it, and the
            // point in its middle must lead back to the same character.
            QVERIFY2(shown.contains(r), qPrintable(QString::number(offset)));
            QCOMPARE(text->offsetAtPoint(r.center()), offset);
            // Each character starts in the column after the one before it ends, so no point along
            // the line falls between two characters.
            if (offset > 0)
                QCOMPARE(r.left(), text->characterRect(offset - 1).right() + 1);
        }
        QCOMPARE(text->characterRect(9), QRect());
        QCOMPARE(text->offsetAtPoint(shown.topLeft() - QPoint(1, 1)), -1);
    }

    // The button keeps the focus, so the result is also told as a notification, which a
    // screen reader speaks wherever the focus is; a failure and Reset tell nothing. The
    // notification is the label's child, showing only while the label shows what it told.
    void resultAnnouncedToAssistiveTechnology() {
        showActive();
        auto* announcement = form->Label1->findChild<Announcement*>();
        QVERIFY(announcement);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(announcement);
        QAccessibleInterface* label = QAccessible::queryAccessibleInterface(form->Label1);
        QCOMPARE(accessible->role(), QAccessible::Notification);
        QCOMPARE(accessible->parent()->object(), form->Label1);
        QCOMPARE(label->childCount(), 1);
        QCOMPARE(label->child(0), accessible);
        QCOMPARE(label->child(1), nullptr);
        QCOMPARE(label->indexOfChild(accessible), 0);
        QCOMPARE(label->indexOfChild(label), -1);
        auto told = [accessible] {
            return std::pair(accessible->text(QAccessible::Name), !accessible->state().invisible);
        };
        const std::pair untold(QString(), false);
        QCOMPARE(told(), untold);

        setFields({"0", "1", "3", "0", "1"});
        QTest::keyClick(form->Button4, Qt::Key_Space);
        const std::pair result(QStringLiteral("Результат 0,333333333333333"), true);
        QCOMPARE(told(), result);
        // Pressed again, the same result is told again.
        QTest::keyClick(form->Button4, Qt::Key_Space);
        QCOMPARE(told(), result);
        // A failing request: the label keeps the last result, and the box tells the failure.
        setFields({"0", "0", "0", "0", "0"});
        QTest::keyClick(form->Button4, Qt::Key_Space);
        QCOMPARE(failures.size(), 1);
        QCOMPARE(form->Label1->Text(), QStringLiteral("0,333333333333333"));
        QCOMPARE(told(), untold);

        setFields({"0", "1", "3", "0", "1"});
        QTest::keyClick(form->Button4, Qt::Key_Space);
        QCOMPARE(told(), result);
        QTest::keyClick(form->Button1, Qt::Key_Space);
        QCOMPARE(told(), untold);
    }

    // However the result's text changes, by its own setter or by its property as code that
    // knows it only as a widget would set it, what was announced of the last one is withdrawn.
    // No QLabel stands in the label, through which the text could change past it.
    void resultChangedAnyWayWithdrawsAnnouncement_data() {
        QTest::addColumn<int>("way");
        QTest::newRow("SetText") << 0;
        QTest::newRow("the text property") << 1;
        QTest::newRow("the property through the meta-object") << 2;
    }
    void resultChangedAnyWayWithdrawsAnnouncement() {
        static_assert(!std::is_convertible_v<TLabel*, QLabel*>);
        QFETCH(int, way);
        showActive();
        QVERIFY(form->Label1->findChildren<QLabel*>().isEmpty());
        auto* announcement = form->Label1->findChild<Announcement*>();
        setFields({"0", "1", "3", "0", "1"});
        QTest::keyClick(form->Button4, Qt::Key_Space);
        QVERIFY(announcement->isShown());
        const QString other = QStringLiteral("7");
        if (way == 0) {
            form->Label1->SetText(other);
        } else if (way == 1) {
            QWidget* widget = form->Label1;
            QVERIFY(widget->setProperty("text", other));
        } else {
            const QMetaObject* meta = form->Label1->metaObject();
            QVERIFY(meta->property(meta->indexOfProperty("text")).write(form->Label1, other));
        }
        QCOMPARE(form->Label1->Text(), other);
        QVERIFY(!announcement->isShown());
        QCOMPARE(announcement->message(), QString());
    }

    void resultCopiedFromContextMenu() {
        showActive();
        setFields({"0", "1", "3", "0", "1"});
        QTest::mouseClick(form->Button4, Qt::LeftButton);
        QGuiApplication::clipboard()->clear();
        // The offscreen platform has no window system to raise the menu or grab the keys for it.
        QTest::ignoreMessage(QtWarningMsg, "This plugin does not support raise()");
        QTest::ignoreMessage(QtWarningMsg, "This plugin does not support grabbing the keyboard");
        QStringList entries;
        QTimer::singleShot(0, this, [&entries] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            for (const QAction* action : menu->actions())
                entries << action->text();
            QTest::keyClick(menu, Qt::Key_Down);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        const QPoint centre = form->Label1->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Mouse, centre,
                                  form->Label1->mapToGlobal(centre));
        QCoreApplication::sendEvent(form->Label1, &request);
        QCOMPARE(entries, QStringList{"&Copy"});
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("0,333333333333333"));
        // The window's focus stays where it was (offscreen, no window is active again after
        // a popup).
        QCOMPARE(form->focusWidget(), form->Button4);
        QCOMPARE(form->Label1->Text(), QStringLiteral("0,333333333333333"));
    }
};

int main(int argc, char* argv[]) {
    PrivateRuntimeDirectory runtime;
    OffscreenScreen screen;
    QApplication application(argc, argv);
    Form1Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_Form1.moc"
