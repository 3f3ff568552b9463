"""A private desktop for driving the real program from outside: an Xvfb display with openbox,
in a D-Bus session of its own with the accessibility bus, where the program's controls are
reached through AT-SPI the way a screen reader reaches them.

A driver script runs in two halves. `main` starts the display and runs the script again
inside `dbus-run-session`, with `--inside SCRATCH` after its own arguments; that second half
calls the script's `inside` function, which starts the window manager and the program with
`Desktop`. Every process is ended on the way out, even on failure, and every wait is bounded.
The program's standard error is kept, and anything it printed there, a Qt warning above all,
fails the run, as in the offscreen suites. Debian's /usr/bin/python3 is the interpreter with
pyatspi.
"""

import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import traceback

WAIT = 20  # seconds for anything the program or the desktop does
TITLE = "Интерполяция"
APPLICATION = "interpolation"  # the program's name on the accessibility bus

# The window manager's hint the window sets: functions and decorations given (1 | 2); move,
# resize, minimize and close allowed (4 | 2 | 8 | 32), not maximize (16); no decoration at
# all, since the window draws its caption bar and border itself.
UNDECORATED = (0x3, 0x2E, 0x0)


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


def reported_display(read_end):
    """The display number the server writes on the pipe and ends with a line break, or None
    should it end or fall silent first. The pipe is read to the line break: the server writes
    the number and the break separately, and ends should the second write find the pipe
    closed."""
    reported = b""
    deadline = time.monotonic() + WAIT
    while not reported.endswith(b"\n") and time.monotonic() < deadline:
        ready, _, _ = select.select([read_end], [], [], deadline - time.monotonic())
        chunk = os.read(read_end, 64) if ready else b""
        if not chunk:
            break
        reported += chunk
    number = reported.decode().strip()
    return int(number) if reported.endswith(b"\n") and number.isdigit() else None


def start_display(scratch, attempts=3):
    """Starts Xvfb on a free display number, which it picks and reports through a pipe, and
    returns once the display answers. The machine's displays are shared with whatever else runs
    on it: should a server die or never answer, the next one starts on a higher number than
    that one, so that a number that cannot be used is passed over rather than picked again."""
    log = os.path.join(scratch, "xvfb.log")
    number = None  # the server picks the lowest free one
    for attempt in range(attempts):
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", *([f":{number}"] if number is not None else []),
             "-displayfd", str(write_end), "-screen", "0", "1280x1024x24",
             "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), start_new_session=True, stdin=subprocess.DEVNULL,
            stdout=open(log, "w"), stderr=subprocess.STDOUT)
        os.close(write_end)
        try:
            reported = reported_display(read_end)
        finally:
            os.close(read_end)
        display = f":{reported}"

        def answers():
            if xvfb.poll() is not None:
                raise Failure(f"Xvfb on {display} ended with {xvfb.returncode}")
            return subprocess.run(["xprop", "-display", display, "-root", "-len", "0"],
                                  capture_output=True, timeout=WAIT).returncode == 0

        try:
            if reported is None:
                raise Failure(f"Xvfb reported no display number (exit status {xvfb.poll()})")
            if wait_for(f"the display {display} to answer", answers):
                return xvfb, display
        except Failure as failure:
            with open(log, errors="replace") as text:
                print(f"start_display: {failure}; attempt {attempt + 1} of {attempts}; its log:\n"
                      f"{text.read()}", file=sys.stderr)
        end_group(xvfb)
        tried = reported if reported is not None else number
        number = tried + 1 if tried is not None else None
    raise Failure(f"Xvfb gave no display that answers in {attempts} attempts")


def outside(script, arguments, timeout=6 * WAIT):
    """Runs `script ARGUMENTS --inside SCRATCH` on a new display in a new D-Bus session, with
    a Russian comma locale and a home of its own, for at most `timeout` seconds; returns its
    exit code."""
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
            return session.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            print(f"{os.path.basename(script)}: the session did not finish in time",
                  file=sys.stderr)
            return 1
    finally:
        end_group(session)
        end_group(xvfb)
        shutil.rmtree(scratch, ignore_errors=True)


def reported(name, checks, *arguments):
    """Runs `checks(*arguments)` and gives the script's exit status: 0, after "NAME: passed",
    when they return; 1, after the traceback and "NAME: FAILED: ..." on standard error, when
    they raise."""
    try:
        checks(*arguments)
    except Exception as failure:
        traceback.print_exc()
        print(f"{name}: FAILED: {failure!r}", file=sys.stderr)
        return 1
    print(f"{name}: passed")
    return 0


def main(name, inside, usage, arguments=1, timeout=6 * WAIT):
    """The entry of a driver script: `inside(*arguments, scratch)` runs in the session, for
    at most `timeout` seconds, and is reported under `name`."""
    args = sys.argv[1:]
    if len(args) == arguments + 2 and args[-2] == "--inside":
        sys.exit(reported(name, inside, *args[:-2], args[-1]))
    if len(args) != arguments:
        sys.exit(usage)
    sys.exit(outside(sys.argv[0], args, timeout))


def xprop(*args):
    return subprocess.run(["xprop", *args], capture_output=True, text=True, timeout=WAIT,
                          check=True).stdout


def motif_hint(window, display=None):
    """The window's _MOTIF_WM_HINTS as numbers, () when it has none; on DISPLAY, or on
    `display` when given."""
    listing = xprop(*(("-display", display) if display else ()), "-id", window,
                    "_MOTIF_WM_HINTS")
    return tuple(int(v, 0) for v in listing.split("=")[1].split(",")) if "=" in listing else ()


def geometry(window, display=None):
    """The window's place and size on the screen, as (x, y, width, height)."""
    info = subprocess.run(["xwininfo", *(("-display", display) if display else ()), "-id",
                           window], capture_output=True, text=True, timeout=WAIT,
                          check=True).stdout
    fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
    return (int(fields["Absolute upper-left X"]), int(fields["Absolute upper-left Y"]),
            int(fields["Width"]), int(fields["Height"]))


def outer_frame(window, display=None):
    """The window's outer frame on the screen, as (x, y, width, height): that of the window
    below the root that holds it, which is the window manager's frame when it put one round
    the window, and the window itself otherwise."""
    while True:
        tree = subprocess.run(["xwininfo", *(("-display", display) if display else ()),
                               "-children", "-id", window], capture_output=True, text=True,
                              timeout=WAIT, check=True).stdout
        root = re.search(r"Root window id: (0x[0-9a-f]+)", tree).group(1)
        parent = re.search(r"Parent window id: (0x[0-9a-f]+)", tree).group(1)
        if parent == root:
            return geometry(window, display)
        window = parent


def frame_extents(window):
    """The frame the window manager announces round the window, as (left, right, top,
    bottom); None when it announces none."""
    extents = xprop("-id", window, "_NET_FRAME_EXTENTS")
    if "=" not in extents:
        return None
    return tuple(int(v) for v in extents.split("=", 1)[1].split(","))


class StateWatch:
    """The window's _NET_WM_STATE as the X server reports each change, from `xprop -spy`; on
    `display`, or the one DISPLAY names."""

    def __init__(self, window, display=None):
        self.states = []
        self.spy = subprocess.Popen(["xprop", *(("-display", display) if display else ()),
                                     "-spy", "-id", window, "_NET_WM_STATE"],
                                    stdout=subprocess.PIPE, stdin=subprocess.DEVNULL,
                                    text=True)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.spy.stdout:
            self.states.append(set(line.split("=", 1)[-1].replace(",", " ").split()))

    def left(self, since, state):
        """Whether, after the first `since` reports, the window went into a state whose name
        holds `state` and then out of it again. On a busy machine both changes may be made
        before the spy reads the first: two reports, the last without the state, count too."""
        later = self.states[since:]
        entered = next((i for i, names in enumerate(later)
                        if any(state in name for name in names)), None)
        if entered is None:
            return len(later) >= 2 and not any(state in name for name in later[-1])
        return any(not any(state in name for name in names) for names in later[entered + 1:])

    def close(self):
        self.spy.kill()
        self.spy.wait(timeout=WAIT)


def client_window(title=TITLE, pid=None):
    """The X window of the program's main window, by its title, and by the process that
    owns it when `pid` is given."""
    listing = xprop("-root", "_NET_CLIENT_LIST")
    for window in listing.split("#", 1)[-1].replace(",", " ").split():
        try:
            if f'"{title}"' not in xprop("-id", window, "_NET_WM_NAME"):
                continue
            if pid is None or xprop("-id", window, "_NET_WM_PID").endswith(f" = {pid}\n"):
                return window
        except subprocess.CalledProcessError:
            continue  # a window that is gone, still listed until the manager sees it go
    return None


def caught_signals(pid):
    """The signals a process catches and those it ignores, from its /proc status."""
    with open(f"/proc/{pid}/status") as status:
        masks = dict(line.split(":", 1) for line in status)

    def members(mask):
        bits = int(masks[mask], 16)
        return {number for number in range(1, 65) if bits >> (number - 1) & 1}

    return members("SigCgt"), members("SigIgn")


class Program:
    """The program under test, started with its standard error in a file of the scratch
    folder; `quiet()` fails if it printed anything there."""

    def __init__(self, scratch, command, env, name="program", expected=()):
        self.log = os.path.join(scratch, f"{name}.stderr")
        self.expected = expected
        with open(self.log, "w") as stderr:
            self.process = subprocess.Popen(command, env=env, stdin=subprocess.DEVNULL,
                                            stderr=stderr)

    def __getattr__(self, name):  # pid, wait, poll, send_signal, ...
        return getattr(self.process, name)

    def quiet(self, expected=None):
        """Fails on any line of standard error but those that match one of the regular
        expressions `expected` in full (by default, those it was started with)."""
        expected = self.expected if expected is None else expected
        with open(self.log, errors="replace") as stderr:
            printed = [line for line in stderr.read().splitlines()
                       if not any(re.fullmatch(pattern, line) for pattern in expected)]
        if printed:
            raise Failure("the program printed on standard error:\n" + "\n".join(printed))

    def tell(self):
        """Copies what the program printed on standard error to the test's own, so that a
        failure elsewhere in the test shows it too."""
        with open(self.log, errors="replace") as stderr:
            printed = stderr.read()
        if printed:
            print(f"{self.log} holds:\n{printed}", file=sys.stderr)


def managing():
    """The window manager's check window, once one runs: the root window names it, and it,
    ending with the window manager, names itself. The root's name outlives a window manager
    that has ended, and alone would take one that is still starting for the last one."""
    listing = xprop("-root", "_NET_SUPPORTING_WM_CHECK")
    if "# " not in listing:
        return None
    check = listing.split("# ", 1)[1].strip()
    return check if xprop("-id", check, "_NET_SUPPORTING_WM_CHECK").endswith(f"# {check}\n") \
        else None


def focus_on_manager(check):
    """Hands the focus to the window manager's own window, when it shows one, as xfwm4 does as
    it starts: later than any event it has handled, so that a window manager that focuses a
    new window with the time of its last event has that focus dropped by the X server. The
    program opens with the focus all the same; the first window after the start of xfwm4
    met this whenever the start was slow."""
    info = subprocess.run(["xwininfo", "-id", check], capture_output=True, text=True,
                          timeout=WAIT, check=True).stdout
    if "IsViewable" in info:
        subprocess.run(["xdotool", "windowfocus", "--sync", check], capture_output=True,
                       timeout=WAIT, check=True)


def settle_keyboard():
    """Sends a lone Shift, to be the first synthetic key a running window manager sees, before
    a key that it binds. With that first key the X server tells it of a new keyboard, and it
    drops all its key grabs and takes them back one by one, which takes it a while on a busy
    machine: a bound key sent first would reach the focused window in between instead (Alt+F4
    under openbox did). The window manager handles its events in order, so once it has acted
    on a request sent after this, its grabs are back in place. A window manager that has just
    taken the display over may not yet listen for the news: call this once it manages a
    window."""
    subprocess.run(["xdotool", "key", "shift"], capture_output=True, timeout=WAIT, check=True)


def end_bus_service(name):
    """Ends the process that owns `name` on the session bus, if any: a service the bus
    started for the window manager, which outlives it."""
    owner = subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
         "/org/freedesktop/DBus", "org.freedesktop.DBus.GetConnectionUnixProcessID",
         f"string:{name}"], capture_output=True, text=True, timeout=WAIT)
    found = re.search(r"uint32 (\d+)", owner.stdout)
    if owner.returncode != 0 or not found:
        return
    pid = int(found.group(1))
    try:
        os.kill(pid, signal.SIGTERM)
    except ProcessLookupError:
        return
    wait_for(f"{name} to end", lambda: not os.path.exists(f"/proc/{pid}"))


class Desktop:
    """Inside the session: a window manager on the display (openbox, with its settings from
    the text of an rc.xml when one is given; metacity; xfwm4; mutter or kwin_x11), with the
    focus on the window manager's own window (`focus_on_manager`), and the program launched on
    it, with its accessibility bridge on unless asked otherwise. Leaving the block ends both,
    and fails when the program printed anything on standard error."""

    def __init__(self, scratch, openbox_rc=None, window_manager="openbox"):
        self.scratch = scratch
        self.openbox_rc = openbox_rc
        self.window_manager = window_manager
        self.manager = None
        self.programs = []

    def __enter__(self):
        if self.window_manager == "openbox":
            command = ["openbox", "--sm-disable"]
            if self.openbox_rc is not None:
                rc = os.path.join(self.scratch, "openbox-rc.xml")
                with open(rc, "w") as file:
                    file.write(self.openbox_rc)
                command += ["--config-file", rc]
        elif self.window_manager == "xfwm4":
            command = ["xfwm4", "--compositor=off", "--sm-client-disable"]
        elif self.window_manager in ("mutter", "kwin_x11"):
            # GNOME's and Plasma's, taking the display over as they do at log-in.
            command = [self.window_manager, *(("--x11",) if self.window_manager == "mutter"
                                              else ()), "--replace"]
        else:
            command = [self.window_manager, "--sm-disable"]
        self.manager = subprocess.Popen(
            command, stdin=subprocess.DEVNULL,
            stdout=open(os.path.join(self.scratch, f"{self.window_manager}.log"), "w"),
            stderr=subprocess.STDOUT)
        try:
            focus_on_manager(wait_for(f"the window manager {self.window_manager}", managing))
        except BaseException:
            end_process(self.manager)
            raise
        return self

    def launch(self, program, *, prefix=(), env=None, accessible=True, expected=()):
        """Starts the program on X11 (behind the command `prefix`, if any, such as
        `env --default-signal=INT`), with `env` added to the environment. The program joins
        the accessibility bus at once unless `accessible` is false, when it joins only as a
        user's session would have it: once assistive technology asks for it. Lines of its
        standard error that match one of the regular expressions `expected` are allowed. Fails,
        with the window manager's log, when the window manager has ended: every wait on the
        program's window would otherwise time out with nothing to say why."""
        if self.manager.poll() is not None:
            with open(os.path.join(self.scratch, f"{self.window_manager}.log"),
                      errors="replace") as log:
                raise Failure(f"the window manager {self.window_manager} ended with "
                              f"{self.manager.returncode}; its log:\n{log.read()}")
        environment = dict(os.environ, QT_QPA_PLATFORM="xcb", **(env or {}))
        if accessible:
            environment["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        started = Program(self.scratch, [*prefix, program], environment,
                          f"program-{len(self.programs)}", expected)
        self.programs.append(started)
        return started

    def __exit__(self, kind, *exception):
        for program in self.programs:
            end_process(program.process)
        end_process(self.manager)
        if self.window_manager == "kwin_x11":
            end_bus_service("org.kde.kglobalaccel")
        for program in self.programs:
            if kind is None:
                program.quiet()
            else:
                program.tell()
        return False


def accessible_application(name=APPLICATION, pid=None):
    """The program's root on the accessibility bus, once it has registered there; that of
    the process `pid`, when given, among several."""
    import pyatspi

    def application():
        desktop = pyatspi.Registry.getDesktop(0)
        return next((a for a in desktop if a is not None and a.name == name
                     and (pid is None or a.get_process_id() == pid)), None)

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


def watching_status(pid):
    """The name on the session bus of the process `pid` once it listens for the accessibility
    bus's status there, as the program does from its first frame on; None before."""
    rules = subprocess.run(
        ["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus", "--object-path",
         "/org/freedesktop/DBus", "--method", "org.freedesktop.DBus.Debug.Stats.GetAllMatchRules"],
        capture_output=True, text=True, timeout=WAIT, check=True).stdout
    for name, listed in re.findall(r"'(:[0-9.]+)': \[([^\]]*)\]", rules):
        if "path='/org/a11y/bus'" in listed and "member='PropertiesChanged'" in listed:
            owner = subprocess.run(
                ["gdbus", "call", "--session", "--dest", "org.freedesktop.DBus",
                 "--object-path", "/org/freedesktop/DBus", "--method",
                 "org.freedesktop.DBus.GetConnectionUnixProcessID", name],
                capture_output=True, text=True, timeout=WAIT).stdout
            if re.search(rf"\b{pid}\b", owner):
                return name
    return None
