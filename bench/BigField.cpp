// The calculator's window with a very large field, measured from inside: the memory a paste
// of the field's text from another program's clipboard takes at its peak and leaves behind,
// and the same for the text dropped into the field, given as an input method's finished text
// and inserted by assistive technology; the processor time the window takes while the field
// has the focus and nothing happens, the time a typed key takes until the field is repainted,
// the time a click in the field takes until it is repainted with the caret where it fell, and
// the time from a click on "Интерполяция" until the error box is up; then, in the box, the
// time a click on its details button takes until the whole message is shown, the processor
// time the box takes while they stay open, and the time a key that scrolls them takes until
// repainted; last, what the box leaves resident once it has closed. Prints one sample a line,
// "MEASURE FIGURE": milliseconds, but for idle and details_idle (milliseconds a second) and
// WAY_peak and WAY_stays for paste, drop, input_method and assistive, and box_stays (megabytes: the
// process's peak resident memory while the text came in, what its resident memory grew by once it
// settled, and what it grew by from before the click on "Интерполяция" until the box had closed and
// the window settled); bench/bigfield.sh runs it under Xvfb and judges the median of each measure.
//
// Usage: big_field [CHARACTERS]   (default 10,000,000)

#include "Startup.h"
#include "TApplication.h"
#include "Unit1.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Runs the event loop for `ms` milliseconds.
void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitFor(const std::function<bool()>& condition) {
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.hasExpired(10'000))
            return false;
        runFor(10);
    }
    return true;
}

// A figure of the process's status in /proc, in megabytes (the file's kB are KiB); -1 when
// it cannot be read.
double statusMegabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::atof(line.c_str() + field.size() + 1) * 1024.0 / 1e6;
    }
    return -1;
}

// Starts the peak resident memory afresh from what is resident now.
bool resetPeakMemory() {
    std::ofstream clearRefs("/proc/self/clear_refs");
    clearRefs << "5";
    clearRefs.flush();
    return bool(clearRefs);
}

void pressKey(QWidget* field, Qt::Key key, const QString& text = {},
              Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(field, &press);
    QCoreApplication::sendEvent(field, &release);
}

// What text entering a field costs in memory: the process's peak resident memory while it
// enters, and what its resident memory grew by once it settled, in megabytes.
struct EntryCost {
    bool read = false;
    double peak = 0;
    double stays = 0;

    // Whether the figures were read and the field holds the text whole; says why not.
    bool valid(TEdit* field, qsizetype characters, const char* way) const {
        if (!read) {
            std::fprintf(stderr, "big_field: /proc/self/status gives no resident memory\n");
            return false;
        }
        if (field->Text().size() == characters)
            return true;
        std::fprintf(stderr, "big_field: the %s gave %lld characters, not %lld\n", way,
                     static_cast<long long>(field->Text().size()),
                     static_cast<long long>(characters));
        return false;
    }
};

// The field as a user leaves it to bring text in: its text "0", all of it selected, so that
// what enters replaces it; then `enter` brings the text in.
EntryCost costOfEntry(TEdit* field, const std::function<void()>& enter) {
    field->SetText(QStringLiteral("0"));
    field->SelectAll();
    runFor(1000);
    EntryCost cost;
    const double before = statusMegabytes("VmRSS");
    if (before < 0 || !resetPeakMemory())
        return cost;
    enter();
    field->repaint();
    runFor(1000);
    const double after = statusMegabytes("VmRSS");
    cost.peak = statusMegabytes("VmHWM");
    cost.stays = after - before;
    cost.read = after >= 0 && cost.peak >= 0;
    return cost;
}

double typeOneKey(QWidget* field) {
    QElapsedTimer timer;
    timer.start();
    pressKey(field, Qt::Key_8, QStringLiteral("8"));
    field->repaint();
    return double(timer.nsecsElapsed()) * 1e-6;
}

double clickInField(QWidget* field) {
    const QPointF at(4, field->height() / 2.0);
    const QPointF global = field->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QElapsedTimer timer;
    timer.start();
    QCoreApplication::sendEvent(field, &press);
    QCoreApplication::sendEvent(field, &release);
    field->repaint();
    return double(timer.nsecsElapsed()) * 1e-6;
}

// What the box's details cost: opening them, idling with them open, a key that scrolls them.
struct DetailsTimes {
    double openMs = -1;
    double idleMsPerSecond = -1;
    std::vector<double> keyMs;
};

double idleMsPerSecond(int ms) {
    const double before = processSeconds();
    runFor(ms);
    return (processSeconds() - before) * 1000.0 / (ms / 1000.0);
}

DetailsTimes timeDetails(QMessageBox* box) {
    DetailsTimes times;
    QAbstractButton* showDetails = nullptr;
    for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
        if (button != box->button(QMessageBox::Ok))
            showDetails = button;
    }
    if (!showDetails)
        return times;
    QElapsedTimer timer;
    timer.start();
    showDetails->click();
    box->repaint();
    times.openMs = double(timer.nsecsElapsed()) * 1e-6;
    runFor(500);
    times.idleMsPerSecond = idleMsPerSecond(3000);
    auto* details = box->findChild<QAbstractScrollArea*>(QStringLiteral("details"));
    if (!details)
        return times;
    for (int i = 0; i < 5; ++i) {
        timer.start();
        pressKey(details, Qt::Key_PageDown);
        box->repaint();
        times.keyMs.push_back(double(timer.nsecsElapsed()) * 1e-6);
        runFor(50);
    }
    return times;
}

double clickUntilBox(QWidget* button, DetailsTimes& details) {
    QElapsedTimer timer;
    double shownAfter = -1;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        box->repaint();
        shownAfter = double(timer.nsecsElapsed()) * 1e-6;
        poll.stop();
        details = timeDetails(box);
        box->done(QMessageBox::Ok);
    });
    poll.start(0);
    const QPointF centre = QRectF(button->rect()).center();
    const QPointF global = button->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    timer.start();
    QCoreApplication::sendEvent(button, &press);
    QCoreApplication::sendEvent(button, &release);
    return shownAfter;
}

} // namespace

int main(int argc, char* argv[]) {
    TApplication application(argc, argv);
    const qsizetype characters = argc > 1 ? std::atoll(argv[1]) : 10'000'000;
    SetUpApplication(application);
    Form1->show();
    if (!waitFor([] { return Form1->isActiveWindow(); })) {
        std::fprintf(stderr, "big_field: the window never became active\n");
        return 1;
    }
    // The field's text comes from another program's clipboard, pasted over the field's whole
    // text, as a user clicks into it, selects all and pastes; the paste leaves the caret after
    // the last character. A letter at the end makes the request fail with the whole field in
    // its message.
    QProcess owner;
    owner.start(QCoreApplication::applicationDirPath() + QStringLiteral("/clipboard_owner"),
                {QString::number(characters)});
    if (!owner.waitForReadyRead(30'000) || !owner.readLine().startsWith("ready")) {
        std::fprintf(stderr, "big_field: clipboard_owner did not take the clipboard: %s\n",
                     qPrintable(owner.errorString()));
        return 1;
    }
    TEdit* field = Form1->Edit5;
    field->setFocus(Qt::MouseFocusReason);
    const EntryCost paste = costOfEntry(field, [field] {
        pressKey(field, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
    });
    owner.closeWriteChannel();
    owner.waitForFinished();
    if (!paste.valid(field, characters, "paste"))
        return 1;
    // The same text by the other ways it can come in: dropped from another program, as an
    // input method's finished text, and inserted by assistive technology. Each leaves the
    // field holding the paste's text, the last as the paste left it.
    const QString text = QString(characters - 1, u'7') + u'x';
    QMimeData dropped;
    dropped.setText(text);
    const EntryCost drop = costOfEntry(field, [field, &dropped] {
        // A drop lands where it falls, beside the selection: onto an empty field here.
        field->SetText(QString());
        const QPointF at(4, field->height() / 2.0);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &dropped, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &enter);
        QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(field, &drop);
    });
    if (!drop.valid(field, characters, "drop"))
        return 1;
    const EntryCost inputMethod = costOfEntry(field, [field, &text] {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(field, &commit);
    });
    if (!inputMethod.valid(field, characters, "input method"))
        return 1;
    const EntryCost assistive = costOfEntry(field, [field, &text] {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
        accessible->editableTextInterface()->replaceText(0, 1, text);
    });
    if (!assistive.valid(field, characters, "assistive technology's insert"))
        return 1;

    const double idle = idleMsPerSecond(3000);

    std::vector<double> keys;
    for (int i = 0; i < 5; ++i) {
        field->SetSelStart(field->Text().size());
        keys.push_back(typeOneKey(field));
        pressKey(field, Qt::Key_Backspace);
        runFor(50);
    }
    std::vector<double> fieldClicks;
    for (int i = 0; i < 5; ++i) {
        field->SetSelStart(field->Text().size());
        runFor(50);
        fieldClicks.push_back(clickInField(field));
        runFor(50);
    }

    DetailsTimes details;
    const double beforeBox = statusMegabytes("VmRSS");
    const double click = clickUntilBox(Form1->Button4, details);
    if (click < 0) {
        std::fprintf(stderr, "big_field: no error box\n");
        return 1;
    }
    runFor(1000);
    const double boxStays = statusMegabytes("VmRSS") - beforeBox;
    if (details.keyMs.empty()) {
        std::fprintf(stderr, "big_field: the error box has no details to show\n");
        return 1;
    }
    const auto print = [](const char* measure, const std::vector<double>& samples) {
        for (const double ms : samples)
            std::printf("%s %.3f\n", measure, ms);
    };
    for (const auto& [way, cost] :
         {std::pair{"paste", paste}, std::pair{"drop", drop},
          std::pair{"input_method", inputMethod}, std::pair{"assistive", assistive}}) {
        print((std::string(way) + "_peak").c_str(), {cost.peak});
        print((std::string(way) + "_stays").c_str(), {cost.stays});
    }
    print("idle", {idle});
    print("key", keys);
    print("field_click", fieldClicks);
    print("click", {click});
    print("details", {details.openMs});
    print("details_idle", {details.idleMsPerSecond});
    print("details_key", details.keyMs);
    print("box_stays", {boxStays});
    return 0;
}
