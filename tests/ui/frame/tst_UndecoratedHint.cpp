// What the form tells a window manager and asks of it, on a real X server without one: its own
// _MOTIF_WM_HINTS and window type, which stay in place when Qt writes its own again, on new
// window flags or a new native window; its request to leave each state that fills the screen,
// set as a window manager sets it; and the frame it takes off its designed size, which is only
// one a window manager announces.

#include "QtTestSupport.h"

#include "FramePlacement.h"
#include "Unit1.h"
#include "XConnection.h"

#include <QApplication>
#include <QWindow>

#include <algorithm>
#include <array>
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

// A second client of the X server, in the place of a window manager: it hears the requests
// sent to the root window and changes the form's window as a window manager would.
class StandInManager {
  public:
    StandInManager() : connection_(xcb_connect(nullptr, nullptr)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        root_ = screen->root;
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &events);
        xcb_flush(connection_);
    }
    ~StandInManager() { xcb_disconnect(connection_); }

    xcb_connection_t* connection() const { return connection_; }
    xcb_window_t root() const { return root_; }

    // The _NET_WM_STATE requests heard so far, each as its five fields.
    const QList<std::array<uint32_t, 5>>& stateRequests() {
        const xcb_atom_t state = InternedAtom(connection_, "_NET_WM_STATE");
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->type == state)
                    std::copy_n(message->data.data32, 5, requests_.emplace_back().begin());
            }
            std::free(event);
        }
        return requests_;
    }

  private:
    xcb_connection_t* connection_;
    xcb_window_t root_;
    QList<std::array<uint32_t, 5>> requests_;
};

QList<uint32_t> atoms(std::initializer_list<const char*> names) {
    QList<uint32_t> list;
    for (const char* name : names)
        list << atomNamed(name);
    return list;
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

    // Each state that fills the screen, in one direction alone too, which Qt does not count as
    // maximized, is asked away; a state beside them stays. The states come as a window
    // manager sets them, on the window's property.
    void fillingStatesAskedAway_data() {
        QTest::addColumn<QList<uint32_t>>("states");
        QTest::addColumn<QList<uint32_t>>("removed");
        const QList<uint32_t> maximized =
            atoms({"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"});
        QTest::newRow("vertical alone") << atoms({"_NET_WM_STATE_MAXIMIZED_VERT"}) << maximized;
        QTest::newRow("horizontal alone")
            << atoms({"_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_WM_STATE_ABOVE"}) << maximized;
        QTest::newRow("both") << maximized << maximized;
        QTest::newRow("full screen")
            << atoms({"_NET_WM_STATE_FULLSCREEN"}) << atoms({"_NET_WM_STATE_FULLSCREEN"});
    }
    void fillingStatesAskedAway() {
        QFETCH(QList<uint32_t>, states);
        QFETCH(QList<uint32_t>, removed);
        showExposed();
        StandInManager manager;
        const auto window = static_cast<xcb_window_t>(form->winId());
        const auto setStates = [&](const QList<uint32_t>& value) {
            xcb_change_property(manager.connection(), XCB_PROP_MODE_REPLACE, window,
                                atomNamed("_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                                uint32_t(value.size()), value.constData());
            xcb_flush(manager.connection());
        };
        // A state that fills nothing is asked for nothing: the first request heard is for the
        // states set after it.
        setStates(atoms({"_NET_WM_STATE_ABOVE"}));
        setStates(states);
        QTRY_VERIFY(!manager.stateRequests().isEmpty());
        const std::array<uint32_t, 5> request = manager.stateRequests().first();
        constexpr uint32_t kRemove = 0;
        QCOMPARE(request[0], kRemove);
        QCOMPARE((QList<uint32_t>{request[1], request[2]}),
                 removed.size() == 2 ? removed : removed + QList<uint32_t>{0});
    }

    // A window manager that holds the window in a larger window of its own (weston's, with a
    // margin for a shadow all round) and announces no frame frames nothing: resized there, the
    // window keeps the size it is given, and takes an announced frame off its designed size.
    void onlyAnAnnouncedFrameIsTakenOff() {
        showExposed();
        StandInManager manager;
        xcb_connection_t* x = manager.connection();
        const auto window = static_cast<xcb_window_t>(form->winId());
        const xcb_window_t holder = xcb_generate_id(x);
        const QRect outer = form->geometry().adjusted(-32, -32, 32, 32);
        xcb_create_window(x, XCB_COPY_FROM_PARENT, holder, manager.root(), int16_t(outer.x()),
                          int16_t(outer.y()), uint16_t(outer.width()), uint16_t(outer.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(x, holder);
        xcb_reparent_window(x, window, holder, 32, 32);
        xcb_flush(x);
        QCOMPARE(WindowManagerFrame(form.get()), QMargins());
        const uint32_t taller[] = {400, 500};
        xcb_configure_window(x, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, taller);
        xcb_flush(x);
        QTRY_COMPARE(form->size(), QSize(400, 500));
        QTest::qWait(0);
        QCOMPARE(form->size(), QSize(400, 500));

        const uint32_t extents[] = {4, 4, 20, 4}; // left, right, top, bottom
        xcb_change_property(x, XCB_PROP_MODE_REPLACE, window, atomNamed("_NET_FRAME_EXTENTS"),
                            XCB_ATOM_CARDINAL, 32, 4, extents);
        xcb_flush(x);
        QTRY_COMPARE(WindowManagerFrame(form.get()), QMargins(4, 20, 4, 4));
        xcb_destroy_window(x, holder);
        xcb_flush(x);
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
