"""A private desktop for driving the real program from outside: an Xvfb display with openbox,
in a D-Bus session of its own with the accessibility bus, where the program's controls are
reached through AT-SPI the way a screen reader reaches them.

A driver script runs in two halves. `main` starts the display and runs the script again
inside `dbus-run-session`, with `--inside SCRATCH` after its own arguments; that second half
calls the script's `inside` function, which starts the window manager and the program with
`Desktop`. Every process is ended on the way out, even on failure, and every wait is bounded.
Debian's /usr/bin/python3 is the interpreter with pyatspi.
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
TITLE = "Интерполяция"
APPLICATION = "interpolation"  # the program's name on the accessibility bus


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


def group_alive(pgid):
    try:
        os.killpg(pgid, 0)
        return True
    except ProcessLookupError:
        return False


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


def end_process(process):
    if process is not None and process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait(timeout=5)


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


def outside(script, arguments):
    """Runs `script ARGUMENTS --inside SCRATCH` on a new display in a new D-Bus session, with
    a Russian comma locale and a home of its own; returns its exit code."""
    scratch = tempfile.mkdtemp(prefix="interpolation-desktop-")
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
            ["dbus-run-session", "--", sys.executable, os.path.abspath(script), *arguments,
             "--inside", scratch],
            env=env, start_new_session=True, stdin=subprocess.DEVNULL)
        try:
            return session.wait(timeout=6 * WAIT)
        except subprocess.TimeoutExpired:
            print(f"{os.path.basename(script)}: the session did not finish in time",
                  file=sys.stderr)
            return 1
    finally:
        end_group(session)
        end_group(xvfb)
        shutil.rmtree(scratch, ignore_errors=True)


def main(inside, usage, arguments=1):
    """The entry of a driver script: `inside(*arguments, scratch)` runs in the session."""
    args = sys.argv[1:]
    if len(args) == arguments + 2 and args[-2] == "--inside":
        sys.exit(inside(*args[:-2], args[-1]))
    if len(args) != arguments:
        sys.exit(usage)
    sys.exit(outside(sys.argv[0], args))


def xprop(*args):
    return subprocess.run(["xprop", *args], capture_output=True, text=True, timeout=WAIT,
                          check=True).stdout


def client_window(title=TITLE):
    """The X window of the program's main window, by its title."""
    listing = xprop("-root", "_NET_CLIENT_LIST")
    for window in listing.split("#", 1)[-1].replace(",", " ").split():
        if f'"{title}"' in xprop("-id", window, "_NET_WM_NAME"):
            return window
    return None


class Desktop:
    """Inside the session: openbox on the display, with its settings from the text of an
    rc.xml when one is given, and the program launched on it with its accessibility bridge
    on. Leaving the block ends both."""

    def __init__(self, scratch, openbox_rc=None):
        self.scratch = scratch
        self.openbox_rc = openbox_rc
        self.openbox = self.program = None

    def __enter__(self):
        options = []
        if self.openbox_rc is not None:
            rc = os.path.join(self.scratch, "openbox-rc.xml")
            with open(rc, "w") as file:
                file.write(self.openbox_rc)
            options = ["--config-file", rc]
        self.openbox = subprocess.Popen(
            ["openbox", "--sm-disable", *options], stdin=subprocess.DEVNULL,
            stdout=open(os.path.join(self.scratch, "openbox.log"), "w"),
            stderr=subprocess.STDOUT)
        try:
            wait_for("the window manager",
                     lambda: "window id" in xprop("-root", "_NET_SUPPORTING_WM_CHECK"))
        except BaseException:
            end_process(self.openbox)
            raise
        return self

    def launch(self, program):
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.program = subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL)
        return self.program

    def __exit__(self, *exception):
        end_process(self.program)
        end_process(self.openbox)
        return False


def accessible_application(name=APPLICATION):
    """The program's root on the accessibility bus, once it has registered there."""
    import pyatspi

    def application():
        desktop = pyatspi.Registry.getDesktop(0)
        return next((a for a in desktop if a is not None and a.name == name), None)

    return wait_for("the program on the accessibility bus", application)


def children(root):
    return (child for child in root if child is not None)


def find(root, role, name):
    """The first accessible below root, root included, with this role and name."""
    if root.getRoleName() == role and root.name == name:
        return root
    for child in children(root):
        found = find(child, role, name)
        if found:
            return found
    return None


def control(root, role, name):
    return wait_for(f"{role} '{name}'", lambda: find(root, role, name))


def text_of(accessible):
    text = accessible.queryText()
    return text.getText(0, text.characterCount)


def has_state(accessible, state):
    return accessible.getState().contains(state)


def press(button):
    action = button.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    action.doAction(names.index("Press"))


def type_into(field, text):
    field.queryEditableText().setTextContents(text)
    wait_for(f"{field.name} to read {text!r}", lambda: text_of(field) == text)
