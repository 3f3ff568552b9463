// The window manager's hint on a real X server: the form's own _MOTIF_WM_HINTS, and that it
// stays in place when Qt writes its own again, on new window flags or a new native window.

#include "QtTestSupport.h"

#include "Unit1.h"

#include <QApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// Flags (functions and decorations given), functions (move, resize, minimize, close),
// decorations (none), input mode, status.
const QList<uint32_t> kUndecorated = {0x3, 0x2E, 0, 0, 0};

// The window's _MOTIF_WM_HINTS, read back from the X server.
QList<uint32_t> windowManagerHint(QWidget* window) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11->connection();
    static const char name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, sizeof name - 1, name), nullptr);
    QList<uint32_t> fields;
    if (!atom)
        return fields;
    xcb_get_property_reply_t* property = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, static_cast<xcb_window_t>(window->windowHandle()->winId()),
                         atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 5),
        nullptr);
    if (property && property->format == 32) {
        const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(property));
        fields = QList<uint32_t>(values, values + xcb_get_property_value_length(property) / 4);
    }
    std::free(property);
    std::free(atom);
    return fields;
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
    }

    void hintKeptWhenFlagsChange() {
        showExposed();
        form->setWindowFlags(form->windowFlags() | Qt::WindowStaysOnTopHint);
        showExposed();
        QTRY_COMPARE(windowManagerHint(form.get()), kUndecorated);
        form->setWindowFlags(form->windowFlags() & ~Qt::WindowStaysOnTopHint);
        showExposed();
        QTRY_COMPARE(windowManagerHint(form.get()), kUndecorated);
    }

    void hintKeptOnNewNativeWindow() {
        showExposed();
        const WId first = form->winId();
        form->destroy();
        form->create();
        QVERIFY(form->winId() != first);
        showExposed();
        QTRY_COMPARE(windowManagerHint(form.get()), kUndecorated);
    }
};

int main(int argc, char* argv[]) {
    PrivateRuntimeDirectory runtime;
    QApplication application(argc, argv);
    UndecoratedHintTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_UndecoratedHint.moc"
