// The window manager's hints on a real X server: the form's own _MOTIF_WM_HINTS and window type,
// and that they stay in place when Qt writes its own again, on new window flags or a new native
// window.

#include "QtTestSupport.h"

#include "Unit1.h"
#include "XConnection.h"

#include <QApplication>
#include <QWindow>

#include <cstdlib>
#include <memory>

namespace {

// Flags (functions and decorations given), functions (move, resize, minimize, close),
// decorations (none), input mode, status.
const QList<uint32_t> kUndecorated = {0x3, 0x2E, 0, 0, 0};

xcb_connection_t* connection() {
    return ApplicationXConnection();
}

xcb_atom_t atomNamed(const char* name) {
    return InternedAtom(connection(), name);
}

// A 32-bit property of the window, read back from the X server.
QList<uint32_t> property(QWidget* window, const char* name) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection(),
        xcb_get_property(connection(), 0,
                         static_cast<xcb_window_t>(window->windowHandle()->winId()),
                         atomNamed(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 16),
        nullptr);
    QList<uint32_t> fields;
    if (reply && reply->format == 32) {
        const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        fields = QList<uint32_t>(values, values + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return fields;
}

QList<uint32_t> windowManagerHint(QWidget* window) {
    return property(window, "_MOTIF_WM_HINTS");
}

// A normal window, without the KDE override type Qt adds to a frameless one.
QList<uint32_t> windowType(QWidget* window) {
    return property(window, "_NET_WM_WINDOW_TYPE");
}

QList<uint32_t> normalType() {
    return {atomNamed("_NET_WM_WINDOW_TYPE_NORMAL")};
}

// The form with QWidget's own way to drop and re-create its native window at hand.
class RecreatableForm : public TForm1 {
  public:
    using TForm1::create;
    using TForm1::destroy;
};

} // namespace

class UndecoratedHintTest : public QObject {
    Q_OBJECT

    std::unique_ptr<RecreatableForm> form;

    void showExposed() {
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

  private slots:
    void initTestCase() {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("the hint is X11's: run on an X display with QT_QPA_PLATFORM=xcb");
    }
    void init() {
        FailOnQtWarnings();
        form = std::make_unique<RecreatableForm>();
    }
    void cleanup() { form.reset(); }

    void hintOnFirstShow() {
        showExposed();
        QTRY_COMPARE(windowManagerHint(form.get()), kUndecorated);
        QTRY_COMPARE(windowType(form.get()), normalType());
    }

    void hintKeptWhenFlagsChange() {
        showExposed();
        form->setWindowFlags(form->windowFlags() | Qt::WindowStaysOnTopHint);
        showExposed();
        QTRY_COMPARE(windowManagerHint(form.get()), kUndecorated);
        QTRY_COMPARE(windowType(form.get()), normalType());
        form->setWindowFlags(form->windowFlags() & ~Qt::WindowStaysOnTopHint);
        showExposed();
        QTRY_COMPARE(windowManagerHint(form.get()), kUndecorated);
        QTRY_COMPARE(windowType(form.get()), normalType());
    }

    // The keeper leaves its own writes alone: once the hint holds, nothing rewrites it. Each
    // mark is a change the server reports after all that the program asked before it.
    void hintNotRewrittenOnceItHolds() {
        showExposed();
        QTRY_COMPARE(windowManagerHint(form.get()), kUndecorated);
        const auto window = static_cast<xcb_window_t>(form->winId());
        const xcb_atom_t hint = atomNamed("_MOTIF_WM_HINTS");
        const xcb_atom_t marker = atomNamed("INTERPOLATION_TEST_MARK");
        int rewrites = 0;
        bool marked = false;
        QObject watch;
        WatchPropertyChanges(&watch, [&](const xcb_property_notify_event_t& notify) {
            if (notify.window == window && notify.atom == hint)
                ++rewrites;
            if (notify.window == window && notify.atom == marker)
                marked = true;
        });
        const auto mark = [&] {
            marked = false;
            const uint32_t value = 1;
            xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, window, marker,
                                XCB_ATOM_CARDINAL, 32, 1, &value);
            xcb_flush(connection());
            QTRY_VERIFY(marked);
        };
        mark();
        rewrites = 0;
        mark();
        QCOMPARE(rewrites, 0);
    }

    void hintKeptOnNewNativeWindow() {
        showExposed();
        const WId first = form->winId();
        form->destroy();
        form->create();
        QVERIFY(form->winId() != first);
        showExposed();
        QTRY_COMPARE(windowManagerHint(form.get()), kUndecorated);
        QTRY_COMPARE(windowType(form.get()), normalType());
    }
};

int main(int argc, char* argv[]) {
    PrivateRuntimeDirectory runtime;
    QApplication application(argc, argv);
    UndecoratedHintTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_UndecoratedHint.moc"
