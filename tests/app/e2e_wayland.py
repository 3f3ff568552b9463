"""The program in a Wayland session: weston's headless back end with XWayland, in a runtime
folder of its own, with XDG_SESSION_TYPE=wayland, WAYLAND_DISPLAY and DISPLAY set.

    e2e_wayland.py PROGRAM [ROUNDS]

With an X server at hand the program runs on X11 (its platform plugin is xcb), and its window
is found on XWayland's display, 400x280, with the hint for no decoration and no frame of
weston's round it; weston's own X11 window manager places it, not the program; maximized by
request there, in both directions or in one, it leaves the state at once, 400x280 again, and
resized by request it takes the size asked for, weston's margins no frame of its. With
QT_QPA_PLATFORM=wayland (where the window shows 400x280 in a buffer of that size), with no
DISPLAY, and with a DISPLAY whose X server is gone, it runs as a native Wayland client. Each run
ends with SIGTERM and status 0, and prints nothing on standard error but, in the first native
case, Qt's protocol trace and, in the last, Qt's report of the X server it could not reach.

Natively under weston, SIGTERM, SIGHUP and SIGINT each end it with 0, print nothing but Qt's
protocol trace and leave the window up to the end (weston's headless back end takes no input).

Then natively under GNOME's mutter, as a headless Wayland display server without XWayland on a
session bus of its own, whose remote-desktop service gives the test a keyboard: Super+Up
maximizes the window, and the window unsets the state at once and shows 400x280 again. Started
afresh each time, after nothing and after Super+Up maximized it and it left the state, SIGTERM,
SIGHUP, SIGINT, Alt+F4 and Выход (pressed from the keyboard) each end it with 0, printing
nothing but the trace, and with its window still up (the trace destroys no surface): Qt's
client is not asked to take a window down, where it may release a Wayland object twice.
These ends are run ROUNDS times (by default once).
Every process it starts is ended on the way out, and every wait is bounded.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile

from desktop_session import (TITLE, UNDECORATED, WAIT, Failure, Program, StateWatch,
                             caught_signals, end_group, end_process, geometry, motif_hint,
                             outer_frame, reported, wait_for, xprop)

SOCKET = "interpolation-wayland"
MUTTER_SOCKET = "interpolation-mutter"
# The keys' X keysyms, which mutter's virtual keyboard takes.
SUPER, UP, ALT, F4, TAB, SPACE, SHIFT = 0xFFEB, 0xFF52, 0xFFE9, 0xFFC1, 0xFF09, 0x0020, 0xFFE1
PROTOCOL_TRACE = r"\[ *\d+\.\d+\] .*"
SIZE = (400, 280)
# The ways the program is ended natively, and what the window goes through first.
SIGNALS = ("SIGTERM", "SIGHUP", "SIGINT")
# A Shift held, in a Wayland client's protocol trace.
SHIFT_HEARD = r"wl_keyboard@\d+\.modifiers\(\d+, 1, 0, 0, 0\)"
KEYS = ("Alt+F4", "Выход")
STATES = ("none", "maximized and left")
GONE_DISPLAY = ":4093"  # no X server is expected to listen there
UNREACHABLE = (rf"qt\.qpa\.xcb: could not connect to display {GONE_DISPLAY}",
               r'qt\.qpa\.plugin: Could not load the Qt platform plugin "xcb" in "" even though'
               r" it was found\.")


def start_weston(scratch):
    """Starts weston headless with XWayland; returns it and the X display it announces."""
    log = os.path.join(scratch, "weston.log")
    weston = subprocess.Popen(
        ["weston", "--backend=headless-backend.so", "--use-pixman", "--xwayland",
         f"--socket={SOCKET}", f"--log={log}", "--width=1280", "--height=1024"],
        env=dict(os.environ, XDG_RUNTIME_DIR=scratch), start_new_session=True,
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)

    def announced():
        if weston.poll() is not None:
            raise Failure(f"weston ended with {weston.returncode}")
        with open(log) as text:
            found = re.search(r"xserver listening on display (:\d+)", text.read())
        return found and os.path.exists(os.path.join(scratch, SOCKET)) and found.group(1)

    try:
        return weston, wait_for("weston and its X display", announced)
    except BaseException:
        end_group(weston)
        raise


def plugins(pid):
    """The Qt platform plugins the process has loaded."""
    with open(f"/proc/{pid}/maps") as maps:
        return set(re.findall(r"/(libq[\w-]+)\.so", maps.read())) & {"libqxcb",
                                                                     "libqwayland-generic"}


def x_window(display, pid):
    """The program's main window on the X display, by its title and process. The tree is
    listed in C.UTF-8, whatever the caller's locale: in one the machine lacks, xwininfo would
    escape the title's letters."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"],
                          env=dict(os.environ, DISPLAY=display, LC_ALL="C.UTF-8"),
                          capture_output=True, text=True, timeout=WAIT, check=True).stdout
    for window in re.findall(rf'^\s*(0x[0-9a-f]+) "{TITLE}": \(', tree, re.MULTILINE):
        if xprop("-display", display, "-id", window, "_NET_WM_PID").endswith(f" = {pid}\n"):
            return window
    return None


def size(display, window):
    info = subprocess.run(["xwininfo", "-display", display, "-id", window],
                          capture_output=True, text=True, timeout=WAIT, check=True).stdout
    return (int(re.search(r"Width: (\d+)", info).group(1)),
            int(re.search(r"Height: (\d+)", info).group(1)))


def shown_size(log):
    """From a Wayland client's protocol trace, the size of its window's geometry and of the
    first buffer it attached, each as (width, height); None before it attached one. Qt's own
    decoration would lie in the buffer round the window's geometry."""
    with open(log, errors="replace") as trace:
        text = trace.read()
    window = re.search(r"xdg_surface@\d+\.set_window_geometry\(-?\d+, -?\d+, (\d+), (\d+)\)",
                       text)
    buffer = re.search(r"create_buffer\(new id wl_buffer@\d+, \d+, (\d+), (\d+),", text)
    if not window or not buffer or ".attach(wl_buffer@" not in text:
        return None
    return (tuple(int(v) for v in window.groups()), tuple(int(v) for v in buffer.groups()))


def ended_by(app, what, how, expected=(), keyboard=None):
    """Ends the program the way `how` names: a signal's name, or, on mutter's virtual
    `keyboard`, "Alt+F4" or "Выход" pressed. Fails unless it ends with 0 and prints nothing
    but what `expected` matches."""
    if how.startswith("SIG"):
        number = getattr(signal, how)
        wait_for(f"the program to catch {how}", lambda: number in caught_signals(app.pid)[0])
        app.send_signal(number)
    elif how == "Alt+F4":
        keyboard.press((ALT, F4))
    else:
        # The focus is in X1 as the window first becomes active: Выход is six tab stops on.
        keyboard.press(*[(TAB,)] * 6, (SPACE,))
    try:
        code = app.wait(timeout=WAIT)
    except subprocess.TimeoutExpired:
        end_process(app.process)
        printed = log_of(app)
        keys = len(re.findall(r"wl_keyboard@\d+\.key\(", printed))
        raise Failure(f"{what}: {how} did not end the program, which heard {keys} key events in "
                      f"all; it printed last:\n{printed[-2000:]}") from None
    if code != 0:
        app.tell()
        raise Failure(f"{what}: {how} ended the program with {code}, not 0")
    app.quiet(expected)


def end_with_sigterm(app, what, expected=()):
    ended_by(app, what, "SIGTERM", expected)


def left_maximized(display, window):
    """Weston's window manager maximizes the window on request, in both directions or in one;
    each time the window leaves the state at once, back to 400x280 in weston's margins."""
    watch = StateWatch(window, display)
    try:
        wait_for("the window's state reported", lambda: watch.states)
        for directions in ("maximized_vert,maximized_horz", "maximized_vert", "maximized_horz"):
            since = len(watch.states)
            subprocess.run(["wmctrl", "-i", "-r", window, "-b", f"add,{directions}"],
                           env=dict(os.environ, DISPLAY=display), timeout=WAIT, check=True,
                           capture_output=True)
            wait_for(f"a request of {directions} to maximize the window and the window to "
                     "leave it", lambda: watch.left(since, "MAXIMIZED"))
            wait_for(f"the window {SIZE[0]}x{SIZE[1]} again after {directions}",
                     lambda: size(display, window) == SIZE and not any(
                         "MAXIMIZED" in name for name in watch.states[-1]))
    finally:
        watch.close()
    # Whenever the window is resized, by a maximize or a request, weston's margins are no frame
    # to take off the designed size.
    for wanted in ((SIZE[0] + 20, SIZE[1] + 20), SIZE):
        subprocess.run(["wmctrl", "-i", "-r", window, "-e", f"0,-1,-1,{wanted[0]},{wanted[1]}"],
                       env=dict(os.environ, DISPLAY=display), timeout=WAIT, check=True,
                       capture_output=True)
        wait_for(f"the window {wanted[0]}x{wanted[1]} as asked",
                 lambda: size(display, window) == wanted)


def drive(program, scratch, display, started):
    """Runs the four cases; every program it starts goes into `started`."""
    session = {key: value for key, value in os.environ.items()
               if not key.startswith(("LC_", "QT_", "DBUS_", "AT_SPI", "WAYLAND_"))
               and key != "DISPLAY"}
    session.update(XDG_RUNTIME_DIR=scratch, XDG_CONFIG_HOME=scratch, HOME=scratch,
                   XDG_SESSION_TYPE="wayland", WAYLAND_DISPLAY=SOCKET, DISPLAY=display,
                   LANG="ru_RU.UTF-8", GSETTINGS_BACKEND="memory")

    app = Program(scratch, [program], session, "on-xwayland")
    started.append(app)
    loaded = wait_for("a platform plugin", lambda: plugins(app.pid))
    if loaded != {"libqxcb"}:
        raise Failure(f"with XWayland at hand the program loaded {loaded}, not xcb")
    window = wait_for("the main window on the X display", lambda: x_window(display, app.pid))
    hints = motif_hint(window, display)
    if hints[:3] != UNDECORATED:
        raise Failure(f"window manager's hint {hints}, not {UNDECORATED}")
    wait_for(f"the window {SIZE[0]}x{SIZE[1]}", lambda: size(display, window) == SIZE)
    # Weston's window manager holds every window in a larger X window of its own, with a
    # margin for the shadow of its frame all round; the window it decorates sits lower in it,
    # below weston's caption bar. It makes that X window at the screen's corner and moves it to
    # its place afterwards, so the margins are even only once it has: until then the two reads
    # may straddle the move.
    margins = [None]

    def even_margins():
        fx, fy, fw, fh = outer_frame(window, display)
        cx, cy, cw, ch = geometry(window, display)
        margins[0] = (cx - fx, cy - fy, fx + fw - cx - cw, fy + fh - cy - ch)
        return len(set(margins[0])) == 1

    try:
        wait_for("even margins round the window", even_margins)
    except Failure:
        raise Failure(f"weston frames the window: margins {margins[0]} (left, top, right, "
                      "bottom)") from None
    left_maximized(display, window)
    end_with_sigterm(app, "on XWayland")
    print(f"wayland: an X11 client on XWayland's {display}, {SIZE[0]}x{SIZE[1]}, hint {hints}")

    for what, change, expected in (
            # Qt's protocol trace tells the size of what the window shows. (On weston's
            # software renderer Qt would draw no decoration of its own in any case, lacking
            # the GL buffers it draws them for; this holds the size, which no frame enlarges.)
            ("QT_QPA_PLATFORM=wayland", {"QT_QPA_PLATFORM": "wayland",
                                         "WAYLAND_DEBUG": "client"}, (PROTOCOL_TRACE,)),
            ("no X server", {"DISPLAY": None}, ()),
            ("an X server that is gone", {"DISPLAY": GONE_DISPLAY}, UNREACHABLE)):
        env = {key: value for key, value in {**session, **change}.items() if value is not None}
        if "LSAN_OPTIONS" in env:
            # Qt's Wayland plugin and the EGL driver it unloads leave allocations at exit that
            # LeakSanitizer cannot even name; the program's own code is held on X11 above.
            env["LSAN_OPTIONS"] += ":detect_leaks=0"
        app = Program(scratch, [program], env, f"native-{len(started)}")
        started.append(app)
        wait_for(f"the Wayland plugin, with {what}",
                 lambda: "libqwayland-generic" in plugins(app.pid))
        if "WAYLAND_DEBUG" in env:
            shown = wait_for("the window's first buffer", lambda: shown_size(app.log))
            if shown != (SIZE, SIZE):
                raise Failure(f"natively the window is {shown[0]} in a buffer of {shown[1]}, "
                              f"not {SIZE} in one of its own size: a frame of Qt's round it")
        end_with_sigterm(app, what, expected)
        print(f"wayland: with {what}, a native Wayland client")


def start_mutter(scratch):
    """Starts mutter headless, natively on Wayland, on a session bus of its own; returns the
    bus and mutter, once its socket is there and its remote-desktop service answers."""
    address = f"unix:path={os.path.join(scratch, 'mutter-bus')}"
    env = dict(os.environ, XDG_RUNTIME_DIR=scratch, HOME=scratch, XDG_CONFIG_HOME=scratch,
               GSETTINGS_BACKEND="memory", DBUS_SESSION_BUS_ADDRESS=address)
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", f"--address={address}"],
                           env=env, start_new_session=True, stdin=subprocess.DEVNULL,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    mutter = None
    try:
        wait_for("mutter's session bus", lambda: os.path.exists(address.split("=", 1)[1]))
        mutter = subprocess.Popen(
            ["mutter", "--headless", "--wayland", "--no-x11", "--virtual-monitor", "1280x1024",
             f"--wayland-display={MUTTER_SOCKET}"], env=env, start_new_session=True,
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def answering():
            if mutter.poll() is not None:
                raise Failure(f"mutter ended with {mutter.returncode}")
            return (os.path.exists(os.path.join(scratch, MUTTER_SOCKET))
                    and subprocess.run(["dbus-send", f"--bus={address}", "--print-reply",
                                        "--dest=org.gnome.Mutter.RemoteDesktop",
                                        "/org/gnome/Mutter/RemoteDesktop",
                                        "org.freedesktop.DBus.Peer.Ping"],
                                       capture_output=True, timeout=WAIT).returncode == 0)

        wait_for("mutter and its remote-desktop service", answering)
        return bus, mutter, address
    except BaseException:
        end_group(mutter)
        end_group(bus)
        raise


class Keyboard:
    """A virtual keyboard of mutter's remote-desktop service, as a remote desktop client has
    one, from its session's start to its end (the block of a `with`)."""

    def __init__(self, address):
        from gi.repository import Gio

        self.bus = Gio.DBusConnection.new_for_address_sync(
            address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
            | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)
        try:
            self.session = self.call("/org/gnome/Mutter/RemoteDesktop", "",
                                     "CreateSession").unpack()[0]
            self.call(self.session, ".Session", "Start")
            # Mutter adds the keyboard to its seat with the first key it is sent, which no
            # client hears: a Shift, pressed alone.
            self.press((SHIFT,))
        except BaseException:
            self.bus.close_sync(None)
            raise

    def call(self, path, interface, method, arguments=None):
        from gi.repository import Gio

        return self.bus.call_sync("org.gnome.Mutter.RemoteDesktop", path,
                                  f"org.gnome.Mutter.RemoteDesktop{interface}", method,
                                  arguments, None, Gio.DBusCallFlags.NONE, WAIT * 1000, None)

    def press(self, *chords):
        """Presses each chord in turn: its keys (X keysyms) one after another, held, and let
        go in reverse."""
        from gi.repository import GLib

        for keys in chords:
            for keysym, pressed in ([(k, True) for k in keys]
                                    + [(k, False) for k in reversed(keys)]):
                self.call(self.session, ".Session", "NotifyKeyboardKeysym",
                          GLib.Variant("(ub)", (keysym, pressed)))

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.close()

    def close(self):
        """Ends the session, and the keyboard with it."""
        try:
            self.call(self.session, ".Session", "Stop")
        finally:
            self.bus.close_sync(None)


def press_keys(address, *chords):
    """Presses the chords on a virtual keyboard that goes again at once."""
    with Keyboard(address) as keyboard:
        keyboard.press(*chords)


def maximized_and_back(log):
    """From a Wayland client's protocol trace: whether the compositor configured its window
    larger than 400x280 (maximized), the client then unset the maximized state, and later
    gave its window 400x280 again in a buffer of that size."""
    with open(log, errors="replace") as trace:
        text = trace.read()
    larger = next((m for m in re.finditer(r"xdg_toplevel@\d+\.configure\((\d+), (\d+),", text)
                   if (int(m.group(1)), int(m.group(2))) > SIZE), None)
    if not larger:
        return False
    unset = text.find(".unset_maximized()", larger.end())
    if unset < 0:
        return False
    back = text.find(f".set_window_geometry(0, 0, {SIZE[0]}, {SIZE[1]})", unset)
    return back >= 0 and re.search(rf"create_buffer\(new id wl_buffer@\d+, \d+, {SIZE[0]}, "
                                   rf"{SIZE[1]},", text[back:]) is not None


def native_session(scratch, socket):
    """The environment of a native Wayland client of the display server at `socket`, with
    Qt's protocol trace on standard error."""
    env = {key: value for key, value in os.environ.items()
           if not key.startswith(("LC_", "QT_", "DBUS_", "AT_SPI", "WAYLAND_"))
           and key != "DISPLAY"}
    env.update(XDG_RUNTIME_DIR=scratch, XDG_CONFIG_HOME=scratch, HOME=scratch,
               XDG_SESSION_TYPE="wayland", WAYLAND_DISPLAY=socket, LANG="ru_RU.UTF-8",
               GSETTINGS_BACKEND="memory", QT_QPA_PLATFORM="wayland", WAYLAND_DEBUG="client")
    if "LSAN_OPTIONS" in env:
        env["LSAN_OPTIONS"] += ":detect_leaks=0"
    return env


def shown_natively(program, scratch, started, env, name, prefix=()):
    """The program started with `env` (after the command `prefix`), once it has shown its
    window 400x280."""
    app = Program(scratch, [*prefix, program], env, name)
    started.append(app)
    shown = wait_for(f"the window's first buffer ({name})", lambda: shown_size(app.log))
    if shown != (SIZE, SIZE):
        raise Failure(f"{name}: the window is {shown[0]} in a buffer of {shown[1]}")
    return app


def log_of(app):
    with open(app.log, errors="replace") as trace:
        return trace.read()


def traced(app, pattern):
    return re.search(pattern, log_of(app)) is not None


def maximize_and_leave(app, press):
    """Super+Up by `press`, again until mutter has maximized the window once (a virtual
    keyboard may come up after the first keys sent to it); the window unsets the state."""
    for attempt in range(3):
        press((SUPER, UP))
        try:
            wait_for("Super+Up to maximize the window and the window to unset the state",
                     lambda: maximized_and_back(app.log), timeout=WAIT // 4)
            return
        except Failure:
            if attempt == 2:
                raise


def end_one(program, scratch, started, env, server, state, how, address):
    """The program started, put through `state`, and ended `how` (ended_by). A signal comes
    after keys pressed on a keyboard that went again at once, as the end of a session does;
    keys on a keyboard there from before the window until the end."""
    keyboard = Keyboard(address) if not how.startswith("SIG") else None
    try:
        # SIGINT comes to the program by default even when this script inherited it ignored.
        prefix = ("env", "--default-signal=INT") if how == "SIGINT" else ()
        app = shown_natively(program, scratch, started, env, "native-end", prefix)
        if state == "maximized and left":
            maximize_and_leave(app, keyboard.press if keyboard else
                               lambda *chords: press_keys(address, *chords))
        if keyboard:
            # Active, the window draws its caption anew, with the focus already in X1.
            wait_for("the window to have the keyboard and to show itself active",
                     lambda: traced(app, r"wl_keyboard@\d+\.enter\((?s:.*) -> wl_surface@\d+"
                                         r"\.commit\(\)"))
            # A Shift that reaches the window: mutter has let go of any key of its own binding
            # (Super+Up), and the keys that follow go to the window.
            shifts = len(re.findall(SHIFT_HEARD, log_of(app)))
            keyboard.press((SHIFT,))
            wait_for("a Shift to reach the window",
                     lambda: len(re.findall(SHIFT_HEARD, log_of(app))) > shifts)
        what = f"natively under {server}, after {state}"
        ended_by(app, what, how, (PROTOCOL_TRACE,), keyboard)
        # Ended with its window still up: Qt's client may release an object twice taking the
        # window's surface down.
        if traced(app, r" -> (xdg_toplevel|wl_surface)@\d+\.destroy\(\)"):
            raise Failure(f"{what}: {how} took the window down before the program ended")
        started.remove(app)
    finally:
        if keyboard:
            keyboard.close()


def check_ends(program, scratch, started, env, server, ways, states, rounds, address=None):
    """Under `server`, `rounds` times: the program put through each of `states` ("none", or
    "maximized and left" by Super+Up) and ended each of `ways`."""
    for _ in range(rounds):
        for state in states:
            for how in ways:
                end_one(program, scratch, started, env, server, state, how, address)
    print(f"wayland: natively under {server}, in each of {rounds} rounds, after each of "
          f"{', '.join(states)}, {', '.join(ways)} each ended the program with 0")


def check_mutter(program, scratch, started, rounds):
    """Natively under mutter, Super+Up leaves the window 400x280 and not maximized; then each
    way to end the program ends it with 0, after each state change."""
    bus = mutter = None
    try:
        bus, mutter, address = start_mutter(scratch)
        env = native_session(scratch, MUTTER_SOCKET)
        app = shown_natively(program, scratch, started, env, "native-mutter")
        maximize_and_leave(app, lambda *chords: press_keys(address, *chords))
        end_with_sigterm(app, "natively under mutter", (PROTOCOL_TRACE,))
        print(f"wayland: natively under mutter, Super+Up left the window {SIZE[0]}x{SIZE[1]}, "
              "not maximized")
        check_ends(program, scratch, started, env, "mutter", SIGNALS + KEYS, STATES, rounds,
                   address)
    finally:
        end_group(mutter)
        end_group(bus)


def main(arguments):
    if len(arguments) not in (1, 2) or (len(arguments) == 2 and not arguments[1].isdigit()):
        sys.exit(__doc__)
    rounds = int(arguments[1]) if len(arguments) == 2 else 1
    scratch = tempfile.mkdtemp(prefix="interpolation-wayland-")
    os.chmod(scratch, 0o700)
    weston = None
    started = []

    def checks():
        nonlocal weston
        weston, display = start_weston(scratch)
        drive(arguments[0], scratch, display, started)
        # Weston's headless back end takes no input: the signals alone end it there.
        check_ends(arguments[0], scratch, started, native_session(scratch, SOCKET), "weston",
                   SIGNALS, ("none",), rounds)
        check_mutter(arguments[0], scratch, started, rounds)

    try:
        return reported("wayland", checks)
    finally:
        for app in started:
            end_process(app.process)
        end_group(weston)
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
