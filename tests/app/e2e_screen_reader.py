"""The window heard through a real screen reader: Orca, with speech-dispatcher's dummy voice
on libao's null driver (no sound device), in the private session of the desktop harness,
where the program is not told to join the accessibility bus, as in a user's session before
the screen reader is turned on.

    e2e_screen_reader.py PROGRAM SETUP

SETUP is where the accessibility bus stands as the program starts, under which window manager:
"openbox", the bus launched on demand (its launcher answers, the bus itself starts once a
client asks for its address); "metacity" and "mutter", the bus launched at log-in as every
desktop does (at-spi2-core's autostart: the launcher with --launch-immediately, which names
the bus on the X root window as AT_SPI_BUS); "none", openbox with no bus at all until Orca
starts one, where the program, watching, must not start it itself; "box", openbox with the
bus on demand and the error box opened from the keyboard before Orca starts, which must then
land on its OK and say the box's message, OK and its role.

Orca starts after the program's first frame, once the program watches the bus's status, and
the program must join the bus then. It starts beside any other Orca of the same user, a screen
reader of the user's own or this test run elsewhere at the same time, which it neither waits
for nor ends (orca_of_its_own.py). Orca runs in the C.UTF-8 locale whatever locales the
machine has, so that its own words ("push button") are English. The window is driven
with keys. What Orca said is read from the "SPEECH OUTPUT" lines of its debug file, which it
writes out as it quits: speech for the window at all, the new result "5,75" after Space on
"Интерполяция" (the focus staying on the button), the value of each field that Shift+Tab then
enters from the one before heard once, with its name and role, and nothing of the field left,
the error box's message, and a field's value when
the focus comes back to the window after the box. Each step waits until Orca has
spoken, as a user listens before the next key, on what speech-dispatcher logs it was given.
Orca, speech-dispatcher and the program must end with status 0. Every wait is bounded.
"""

import itertools
import os
import re
import subprocess
import sys

from desktop_session import (TITLE, WAIT, Desktop, Failure, accessible_application, client_window,
                             control, end_group, find, has_state, main, press, text_of, wait_for,
                             watching_status)

HERE = os.path.dirname(os.path.abspath(__file__))
RESULT = "5,75"
FAILURE = "Floating point division by zero."
# Each field of the request, and what is typed into it.
REQUEST = (("X1", "1"), ("X", "2,5"), ("X2", "4"), ("Y1", "3,5"), ("Y2", "8"))
# The fields the focus comes back into by Shift+Tab from a field after the result, and their
# values.
ARRIVALS = (("Y1", "3,5"), ("X2", "4"))

# Qt asks the bus, for each key, whether the screen reader takes it, and gives the key to the
# window itself when no answer comes in time: on a busy machine Orca may answer late, and the
# late answer then finds no key waiting.
SLOW_KEY_LINES = (r'QSpiApplication::keyEventError  "org\.freedesktop\.DBus\.Error\.NoReply" .*',
            r'QSpiApplication::notifyKeyboardListenerCallback with no queued key called')

# The voice: speech-dispatcher's dummy module through libao, whose null driver needs no sound
# device; no second server is ever spawned.
SPEECHD_CONF = """AudioOutputMethod "libao"
AddModule "dummy" "sd_dummy" ""
DefaultModule dummy
DisableAutoSpawn
"""


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "50", *names], check=True, timeout=WAIT)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "50", text], check=True, timeout=WAIT)


class SpeechServerLog:
    """The messages speech-dispatcher has been given so far, Orca's markup taken out. At its
    most verbose the server logs each one as it comes, which Orca's debug file does not."""

    def __init__(self, scratch):
        self.path = os.path.join(scratch, "speech-log", "speech-dispatcher.log")

    def messages(self):
        with open(self.path, errors="replace") as text:
            return [re.sub(r"<[^>]*>", "", match.group(1))
                    for match in re.finditer(r"Queueing message \|(.*)\| with", text.read())]

    def wait_for(self, text, since):
        """Waits until a message given after the first `since` holds `text`."""
        wait_for(f"Orca to say {text!r}",
                 lambda: any(text in message for message in self.messages()[since:]))


def start_speech_server(scratch):
    for folder in ("speech-dispatcher", "speech-log"):
        os.makedirs(os.path.join(scratch, folder), exist_ok=True)
    with open(os.path.join(scratch, "speech-dispatcher", "speechd.conf"), "w") as conf:
        conf.write(SPEECHD_CONF)
    with open(os.path.join(scratch, ".libao"), "w") as libao:
        libao.write("default_driver=null\n")
    # In the foreground, without an idle timeout; its socket is in the private runtime folder.
    # It needs no locale of the session's, which may not be installed.
    server = subprocess.Popen(
        ["speech-dispatcher", "--run-single", "--timeout", "0", "--log-level", "5",
         "--log-dir", os.path.join(scratch, "speech-log")], start_new_session=True,
        env=dict(os.environ, LANG="C.UTF-8"), stdin=subprocess.DEVNULL,
        stdout=open(os.path.join(scratch, "speech-dispatcher.out"), "w"), stderr=subprocess.STDOUT)
    socket = os.path.join(scratch, "speech-dispatcher", "speechd.sock")
    wait_for("speech-dispatcher's socket",
             lambda: os.path.exists(socket) or server.poll() is not None)
    if server.poll() is not None:
        raise Failure(f"speech-dispatcher ended at start with {server.returncode}")
    return server


def bus_status_off():
    """Fails unless the bus's launcher answers with nothing enabled."""
    status = subprocess.run(
        ["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path", "/org/a11y/bus",
         "--method", "org.freedesktop.DBus.Properties.Get", "org.a11y.Status", "IsEnabled"],
        capture_output=True, text=True, timeout=WAIT, check=True).stdout.strip()
    if status != "(<false>,)":
        raise Failure(f"the accessibility bus is enabled before the screen reader: {status}")


def root_names_bus():
    return "AT_SPI_BUS(STRING) = " in subprocess.run(
        ["xprop", "-root", "AT_SPI_BUS"], capture_output=True, text=True, timeout=WAIT).stdout


def launch_bus_at_log_in():
    """Launches the bus as a desktop's log-in does, before the window manager; returns the
    launcher once the bus runs and the root window names it."""
    launcher = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                                start_new_session=True, stdin=subprocess.DEVNULL)
    wait_for("the bus named on the root window", root_names_bus)
    bus_status_off()
    return launcher


def launch_bus_on_demand():
    """Has the session bus start the launcher, as a first client's question does; the bus
    itself waits for a client that asks for its address."""
    bus_status_off()
    if root_names_bus():
        raise Failure("the bus launched on demand is named on the root window already")


# Each setup: its window manager, and where the bus stands as the program starts.
SETUPS = {"openbox": ("openbox", "on demand"), "metacity": ("metacity", "at log-in"),
          "mutter": ("mutter", "at log-in"), "none": ("openbox", "none"),
          "box": ("openbox", "on demand")}
# Pressed at once after the start, before Orca runs: every field 0.
FIRST_FAILURE = "Invalid floating point operation."


def watch_bus_errors(scratch):
    """Watches the session bus for the errors the bus itself answers, into a file."""
    log = os.path.join(scratch, "bus-errors.out")
    monitor = subprocess.Popen(
        ["dbus-monitor", "--session",
         "type='error',sender='org.freedesktop.DBus'"],
        start_new_session=True, stdin=subprocess.DEVNULL, stdout=open(log, "w"),
        stderr=subprocess.STDOUT)
    # The monitor prints the bus's NameAcquired as it connects, and NameLost only once it has
    # become a monitor: errors answered before then would pass it by.
    def monitoring():
        with open(log, errors="replace") as text:
            return "member=NameLost" in text.read() or monitor.poll() is not None

    wait_for("the bus monitor to be monitoring", monitoring)
    if monitor.poll() is not None:
        raise Failure(f"dbus-monitor ended at start with {monitor.returncode}")
    return monitor, log


def status_reads_unanswered(log, name):
    """Whether the program's two reads of the status, which must not start the bus, have been
    answered that there is none."""
    with open(log, errors="replace") as text:
        return len(re.findall(rf"destination={re.escape(name)} error_name=\S+ reply_serial=\d+\n"
                              r'\s+string "Name "org\.a11y\.Bus" does not exist"',
                              text.read())) >= 2


def orca_environment():
    """Orca's environment: the session's, in the C.UTF-8 locale."""
    env = {key: value for key, value in os.environ.items()
           if not key.startswith(("LC_", "LANGUAGE", "LOCPATH"))}
    return dict(env, LANG="C.UTF-8", LC_ALL="C.UTF-8")


def quit_orca(orca, fields):
    """Orca quits on SIGTERM as on its own command, writing out its debug file; it handles the
    signal as it next runs code of its own, on an event it hears, so each try moves the focus
    to one of `fields` through the accessibility bus (a key would wait on Orca as it quits)."""
    orca.terminate()
    turns = itertools.cycle(fields)

    def ended():
        if orca.poll() is None:
            next(turns).queryComponent().grabFocus()
        return orca.poll() is not None

    wait_for("Orca to quit", ended)
    if orca.returncode != 0:
        raise Failure(f"Orca ended with {orca.returncode}")


def without_leak_check():
    """Under the sanitizers, no leak check at the end: Qt's bridge never frees a key it gives
    the window itself when the screen reader answers late, a leak of Qt's whose frames
    LeakSanitizer cannot name to suppress it. The program's own code is held to no leaks in
    the other end-to-end tests."""
    if "LSAN_OPTIONS" not in os.environ:
        return {}
    return {"LSAN_OPTIONS": os.environ["LSAN_OPTIONS"] + ":detect_leaks=0"}


def start_orca(scratch, log):
    """Starts Orca, through orca_of_its_own.py: beside any other Orca of the user, the user's
    own screen reader or another run of this test, which the `orca` launcher would wait for or,
    with --replace, kill."""
    return subprocess.Popen(
        [sys.executable, os.path.join(HERE, "orca_of_its_own.py"), os.path.join(scratch, "orca"),
         log],
        start_new_session=True, stdin=subprocess.DEVNULL, env=orca_environment(),
        stdout=open(os.path.join(scratch, "orca.out"), "w"), stderr=subprocess.STDOUT)


def spoken(log):
    """What Orca said, in order, from its debug file."""
    with open(log, errors="replace") as text:
        return re.findall(r"SPEECH OUTPUT: '([^'\n]*)'", text.read())


def after(lines, start, what, test):
    """The index of the first line from `start` on that passes `test`; fails naming `what`."""
    for index in range(start, len(lines)):
        if test(lines[index]):
            return index
    raise Failure(f"Orca did not say {what}; from there on it said:\n" + "\n".join(lines[start:]))


def inside(program, setup, scratch):
    server = orca = launcher = monitor = None
    try:
        if setup not in SETUPS:
            raise Failure(f"no setup {setup!r}; the setups: {', '.join(SETUPS)}")
        window_manager, bus = SETUPS[setup]
        if bus == "at log-in":
            launcher = launch_bus_at_log_in()
        with Desktop(scratch, window_manager=window_manager) as desktop:
            server = start_speech_server(scratch)
            if bus == "on demand":
                launch_bus_on_demand()
            if bus == "none":
                monitor, errors = watch_bus_errors(scratch)
            app = desktop.launch(program, accessible=False, expected=SLOW_KEY_LINES,
                                 env=without_leak_check())
            window = wait_for("the main window", lambda: client_window(pid=app.pid))
            name = wait_for("the program to watch the bus's status",
                            lambda: watching_status(app.pid))
            if bus == "none":
                wait_for("the program's reads of the status answered that no bus runs",
                         lambda: status_reads_unanswered(errors, name))
            if setup == "box":
                open_box_by_keys(app)
            log = os.path.join(scratch, "orca-debug.out")
            orca = start_orca(scratch, log)
            # Orca is on the bus itself once it is up and listening; a key pressed before
            # then, while it registers its key listener, would stall both it and the bus.
            accessible_application("orca")
            if setup == "box":
                joined_under_box(app, orca, SpeechServerLog(scratch), log)
                return
            fields = drive(app, window, SpeechServerLog(scratch))
            quit_orca(orca, (fields["X"], fields["X1"]))
            press(control(accessible_application(pid=app.pid), "push button", "Выход"))
            if app.wait(timeout=WAIT) != 0:
                raise Failure(f"the program ended with {app.returncode}")
            check_speech(spoken(log))
            server.terminate()
            if server.wait(timeout=WAIT) != 0:
                raise Failure(f"speech-dispatcher ended with {server.returncode}")
    finally:
        end_group(orca)
        end_group(server)
        end_group(launcher)
        end_group(monitor)


def open_box_by_keys(app):
    """Interpolate pressed from the keyboard (Shift+Tab from X1, then Space) with every field
    0, and the error box up: a second window of the program's with the title."""
    keys("shift+Tab", "space")

    def titled():
        listing = subprocess.run(["wmctrl", "-l", "-p"], capture_output=True, text=True,
                                 timeout=WAIT).stdout.splitlines()
        return sum(1 for line in listing
                   if line.split()[2:3] == [str(app.pid)] and line.endswith(f" {TITLE}"))

    wait_for("the error box up", lambda: titled() == 2)


def joined_under_box(app, orca, speech, log):
    """Orca started while the box is up lands on the box's OK and says the box's message and
    OK with its role, and no panel; Enter then closes the box, the focus back on Интерполяция,
    and the program ends with 0."""
    speech.wait_for("OK push button", 0)
    root = accessible_application(pid=app.pid)
    since = len(speech.messages())
    keys("Return")
    wait_for("the error box to close", lambda: find(root, "alert", TITLE) is None)
    speech.wait_for("Интерполяция", since)
    frame = control(root, "frame", TITLE)
    quit_orca(orca, (control(frame, "text", "X"), control(frame, "text", "X1")))
    press(control(root, "push button", "Выход"))
    if app.wait(timeout=WAIT) != 0:
        raise Failure(f"the program ended with {app.returncode}")
    lines = spoken(log)
    at = after(lines, 0, f"the message {FIRST_FAILURE!r}", lambda line: FIRST_FAILURE in line)
    joined = " ".join(lines[max(at - 1, 0):at + 3])
    if "alert" not in joined or "OK push button" not in joined or "panel" in joined:
        raise Failure(f"joining under the box, Orca said: {joined!r}")
    print(f"screen reader: joined under the box, heard {joined!r}")


def drive(app, window, speech):
    import pyatspi

    # The program joins once Orca has turned the bus's status on.
    root = accessible_application(pid=app.pid)
    frame = control(root, "frame", TITLE)
    fields = {name: control(frame, "text", name) for name in dict(REQUEST)}
    result = control(frame, "label", "Результат")
    interpolate = control(frame, "push button", "Интерполяция")

    def focused(accessible):
        return lambda: has_state(accessible, pyatspi.STATE_FOCUSED)

    wait_for("the focus in X1", focused(fields["X1"]))
    for index, (name, text) in enumerate(REQUEST):
        if index:
            keys("Tab")
            wait_for(f"the focus in {name}", focused(fields[name]))
        type_text(text)
        wait_for(f"{name} to read {text!r}", lambda: text_of(fields[name]) == text)
    keys("Tab", "Tab", "Tab")
    wait_for("the focus on Интерполяция", focused(interpolate))
    since = len(speech.messages())
    keys("space")
    wait_for(f"the result {RESULT}", lambda: text_of(result) == RESULT)
    speech.wait_for(RESULT, since)

    # Back to X2 a control at a time, as a user listening goes: each said before the next key.
    keys("shift+Tab", "shift+Tab", "shift+Tab")
    wait_for("the focus in Y2", focused(fields["Y2"]))
    for name in ("Y2", "Y1", "X2"):
        if name != "Y2":
            keys("shift+Tab")
            wait_for(f"the focus in {name}", focused(fields[name]))
        speech.wait_for(f"{name} text", since)
        since = len(speech.messages())
    # X2 as X1: the request fails; then, with the focus in X1, the box's OK brings it back.
    type_text("1")
    wait_for("X2 to read '1'", lambda: text_of(fields["X2"]) == "1")
    keys("shift+Tab", "shift+Tab")
    wait_for("the focus in X1", focused(fields["X1"]))
    since = len(speech.messages())
    press(interpolate)
    ok = control(control(root, "alert", TITLE), "push button", "OK")
    wait_for("the focus on OK", focused(ok))
    speech.wait_for(FAILURE, since)
    # The program joined late, and still answers an edit the window refuses as refused.
    if fields["X2"].queryEditableText().setTextContents("9") is not False:
        raise Failure("X2 under the box did not refuse an edit")
    since = len(speech.messages())
    keys("Return")
    wait_for("the error box to close", lambda: find(root, "alert", TITLE) is None)
    wait_for("the focus back in X1", focused(fields["X1"]))
    speech.wait_for("X1", since)
    if client_window(pid=app.pid) != window:
        raise Failure("the main window changed")
    return fields


def check_speech(lines):
    if not lines:
        raise Failure("Orca's debug file holds no speech at all")
    at = after(lines, 0, "anything of the window, started before it",
               lambda line: line.startswith(("X1", "X ", "Интерполяция")))
    at = after(lines, at, "the button Интерполяция",
               lambda line: line.startswith("Интерполяция push button"))
    at = after(lines, at, f"the result {RESULT}", lambda line: RESULT in line)
    # Back by Shift+Tab into Y1 and X2, from the field before: each arrival heard once, the
    # field's name, its role and its value, neither its value before them nor the field left
    # as unselected.
    at = after(lines, at, "Y2 as the focus comes in", lambda line: line.startswith("Y2 text"))
    for name, value in ARRIVALS:
        arrival = after(lines, at, f"{name} as the focus comes in",
                        lambda line: line.startswith(f"{name} text"))
        key = max(index for index in range(at, arrival) if lines[index].startswith("left shift"))
        heard = lines[key + 1:arrival + 2]
        values = [line for line in heard if re.match(rf"{re.escape(value)}\b", line)]
        if len(values) != 1 or any("unselected" in line for line in heard):
            raise Failure(f"on the arrival in {name} Orca said {heard}")
        at = arrival
    at = after(lines, at, f"the message {FAILURE!r}", lambda line: FAILURE in line)
    at = after(lines, at, "X1 with the focus back", lambda line: line.startswith("X1 "))
    after(lines, at + 1, "X1's value '1'", lambda line: re.match(r"1\b", line))
    print(f"screen reader: heard {len(lines)} utterances, the result, each field's value once on"
          " its arrival, the box and X1's value")


if __name__ == "__main__":
    main("screen reader", inside, __doc__, arguments=2)
