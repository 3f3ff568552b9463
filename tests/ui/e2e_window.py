"""End-to-end test of the real program: on a private Xvfb display with openbox, driven from
outside through the accessibility bus inside its own D-Bus session.

    e2e_window.py PROGRAM

Checks the outer frame's place and size and the caption-bar hint, interpolates, raises an
error box quoting a Cyrillic field and dismisses it, resets, and exits with code 0. Every
process it starts is ended on the way out, and every wait is bounded.
"""

import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

WAIT = 20  # seconds for anything the program or the desktop does
FRAME = (402, 375, 400, 280)
TITLE = "Интерполяция"
MWM_FUNC_ALL, MWM_FUNC_MINIMIZE, MWM_FUNC_MAXIMIZE, MWM_FUNC_CLOSE = 1, 8, 16, 32


class Failure(Exception):
    pass


def wait_for(what, probe, timeout=WAIT):
    """Polls probe() until it returns something true; fails naming `what` after timeout."""
    deadline = time.monotonic() + timeout
    last = None
    while time.monotonic() < deadline:
        try:
            last = probe()
        except Exception as error:  # the object may not be there yet
            last = error
        else:
            if last:
                return last
        time.sleep(0.05)
    raise Failure(f"timed out waiting for {what} (last: {last!r})")


def end_group(process):
    """Ends a process started in a session of its own, with everything it started."""
    if process is None or process.poll() is not None and not group_alive(process.pid):
        return
    for sig, grace in ((signal.SIGTERM, 5), (signal.SIGKILL, 5)):
        try:
            os.killpg(process.pid, sig)
        except ProcessLookupError:
            return
        deadline = time.monotonic() + grace
        while time.monotonic() < deadline:
            if process.poll() is not None and not group_alive(process.pid):
                return
            time.sleep(0.05)


def group_alive(pgid):
    try:
        os.killpg(pgid, 0)
        return True
    except ProcessLookupError:
        return False


def start_display(scratch):
    """Starts Xvfb on a free display number, which it reports through a pipe."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
         "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), start_new_session=True, stdin=subprocess.DEVNULL,
        stdout=open(os.path.join(scratch, "xvfb.log"), "w"), stderr=subprocess.STDOUT)
    os.close(write_end)
    try:
        ready, _, _ = select.select([read_end], [], [], WAIT)
        number = os.read(read_end, 64).decode().strip() if ready else ""
    finally:
        os.close(read_end)
    if not number:
        end_group(xvfb)
        raise Failure("Xvfb did not report a display")
    return xvfb, ":" + number


def outside(program):
    scratch = tempfile.mkdtemp(prefix="interpolation-e2e-")
    os.chmod(scratch, 0o700)
    xvfb = session = None
    try:
        xvfb, display = start_display(scratch)
        env = {key: value for key, value in os.environ.items()
               if not key.startswith(("LC_", "QT_", "DBUS_", "AT_SPI"))}
        env.update(DISPLAY=display, XDG_RUNTIME_DIR=scratch, XDG_CONFIG_HOME=scratch,
                   HOME=scratch, LANG="ru_RU.UTF-8", GSETTINGS_BACKEND="memory",
                   NO_AT_BRIDGE="0")
        session = subprocess.Popen(
            ["dbus-run-session", "--", sys.executable, os.path.abspath(__file__), program,
             "--inside", scratch],
            env=env, start_new_session=True, stdin=subprocess.DEVNULL)
        try:
            return session.wait(timeout=6 * WAIT)
        except subprocess.TimeoutExpired:
            print("e2e: the session did not finish in time", file=sys.stderr)
            return 1
    finally:
        end_group(session)
        end_group(xvfb)
        shutil.rmtree(scratch, ignore_errors=True)


def xprop(*args):
    return subprocess.run(["xprop", *args], capture_output=True, text=True, timeout=WAIT,
                          check=True).stdout


def client_window():
    """The X window of the program's main window, by its title."""
    listing = xprop("-root", "_NET_CLIENT_LIST")
    for window in listing.split("#", 1)[-1].replace(",", " ").split():
        if f'"{TITLE}"' in xprop("-id", window, "_NET_WM_NAME"):
            return window
    return None


def outer_frame(window):
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True,
                          timeout=WAIT, check=True).stdout
    fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
    x, y = int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"])
    width, height = int(fields["Width"]), int(fields["Height"])
    extents = xprop("-id", window, "_NET_FRAME_EXTENTS")
    if "=" not in extents:
        return None
    left, right, top, bottom = (int(v) for v in extents.split("=", 1)[1].split(","))
    return (x - left, y - top, width + left + right, height + top + bottom)


def inside(program, scratch):
    import pyatspi

    openbox = subprocess.Popen(["openbox", "--sm-disable"], stdin=subprocess.DEVNULL,
                               stdout=open(os.path.join(scratch, "openbox.log"), "w"),
                               stderr=subprocess.STDOUT)
    app = None
    try:
        wait_for("the window manager",
                 lambda: "window id" in xprop("-root", "_NET_SUPPORTING_WM_CHECK"))
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        app = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL)

        window = wait_for("the main window", client_window)
        frame = wait_for(f"the outer frame at {FRAME}",
                         lambda: outer_frame(window) == FRAME and outer_frame(window))
        print("e2e: outer frame", frame)
        hints = [int(v, 0) for v in xprop("-id", window, "_MOTIF_WM_HINTS").split("=")[1]
                 .split(",")]
        flags, functions = hints[0], hints[1]
        if not flags & 1 or functions & (MWM_FUNC_ALL | MWM_FUNC_MINIMIZE |
                                         MWM_FUNC_MAXIMIZE | MWM_FUNC_CLOSE):
            raise Failure(f"caption bar hint allows buttons: _MOTIF_WM_HINTS {hints}")

        def application():
            desktop = pyatspi.Registry.getDesktop(0)
            return next((a for a in desktop if a is not None and a.name == "interpolation"),
                        None)

        accessible_app = wait_for("the program on the accessibility bus", application)

        def find(root, role, name):
            if root.getRoleName() == role and root.name == name:
                return root
            for child in root:
                if child is not None:
                    found = find(child, role, name)
                    if found:
                        return found
            return None

        def control(role, name, root=None):
            return wait_for(f"{role} '{name}'", lambda: find(root or accessible_app, role, name))

        fields = {name: control("text", name) for name in ("X1", "X", "X2", "Y1", "Y2")}
        result = control("label", "Результат")
        buttons = {name: control("push button", name)
                   for name in ("Сброс", "Интерполяция", "Выход")}

        def text_of(accessible):
            text = accessible.queryText()
            return text.getText(0, text.characterCount)

        def focused(accessible):
            return accessible.getState().contains(pyatspi.STATE_FOCUSED)

        def press(button):
            action = button.queryAction()
            names = [action.getName(i) for i in range(action.nActions)]
            action.doAction(names.index("Press"))

        def type_into(field, text):
            field.queryEditableText().setTextContents(text)
            wait_for(f"{field.name} to read {text!r}", lambda: text_of(field) == text)

        wait_for("the focus in X1", lambda: focused(fields["X1"]))
        selection = tuple(fields["X1"].queryText().getSelection(0))
        if selection != (0, 1):
            raise Failure(f"X1's '0' is not selected at start: {selection}")

        for name, text in zip(("X1", "X", "X2", "Y1", "Y2"), ("0", "1", "3", "0", "1")):
            type_into(fields[name], text)
        press(buttons["Интерполяция"])
        wait_for("the result 0,333333333333333",
                 lambda: text_of(result) == "0,333333333333333")

        type_into(fields["X1"], "абв")
        press(buttons["Интерполяция"])
        box = control("alert", TITLE)
        message = "'абв' is not a valid floating point value."
        control("label", message, box)
        press(control("push button", "OK", box))
        wait_for("the error box to close", lambda: find(accessible_app, "alert", TITLE) is None)
        frame_window = control("frame", TITLE)
        wait_for("the window active again",
                 lambda: frame_window.getState().contains(pyatspi.STATE_ACTIVE))
        if text_of(result) != "0,333333333333333":
            raise Failure(f"the failure changed the result: {text_of(result)!r}")

        press(buttons["Сброс"])
        wait_for("the reset", lambda: text_of(result) == " "
                 and all(text_of(f) == "0" for f in fields.values()))

        press(buttons["Выход"])
        code = app.wait(timeout=WAIT)
        if code != 0:
            raise Failure(f"exit code {code}")
        print("e2e: passed")
        return 0
    except Exception as failure:
        print(f"e2e: FAILED: {failure!r}", file=sys.stderr)
        return 1
    finally:
        for process in (app, openbox):
            if process is not None and process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait(timeout=5)


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[2] == "--inside":
        sys.exit(inside(sys.argv[1], sys.argv[3]))
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(outside(sys.argv[1]))
