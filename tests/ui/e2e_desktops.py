"""The window under metacity (the GNOME family's window manager) and xfwm4 (Xfce's), which
obey the caption-bar hint, and the program's end by the session's signals: the real program
on a private Xvfb display, inside its own D-Bus session.

    e2e_desktops.py PROGRAM

Under each window manager: the hint's fields; the actions the window manager allows (CLOSE and MINIMIZE,
no MAXIMIZE); the outer frame at 402,375, 400x280; minimize and restore keep the place and
the focus; Alt+F4 and a _NET_CLOSE_WINDOW request each end the program with 0. Then SIGTERM,
SIGHUP and SIGINT each end it with 0, and a SIGINT that it inherited as ignored stays so.
Every process it starts is ended on the way out, and every wait is bounded.
"""

import signal
import subprocess
import sys
import traceback

from desktop_session import (BUTTONLESS_CAPTION, WAIT, Desktop, Failure, accessible_application,
                             caption_hint, caught_signals, client_window, control, has_state, main,
                             outer_frame, wait_for, xprop)

FRAME = (402, 375, 400, 280)


def run(*command):
    subprocess.run(command, timeout=WAIT, check=True, capture_output=True)


def atoms(window, name):
    listing = xprop("-id", window, name)
    return set(listing.split("=", 1)[1].replace(",", " ").split()) if "=" in listing else set()


def active_window():
    """The window the window manager names active (xfwm4 adds a second, empty entry)."""
    listing = xprop("-root", "_NET_ACTIVE_WINDOW")
    return int(listing.split("#", 1)[1].split(",")[0], 16) if "#" in listing else None


def ended_with(app, what):
    try:
        code = app.wait(timeout=WAIT)
    except subprocess.TimeoutExpired:
        raise Failure(f"{what} did not end the program") from None
    if code != 0:
        raise Failure(f"{what} ended the program with {code}, not 0")
    print(f"desktops: {what} ended the program with 0")


def mapped_window(desktop, program, **launch):
    app = desktop.launch(program, **launch)
    window = wait_for("the main window", lambda: client_window(pid=app.pid))
    wait_for("the window viewable",
             lambda: "IsViewable" in subprocess.run(["xwininfo", "-id", window],
                                                    capture_output=True, text=True,
                                                    timeout=WAIT).stdout)
    return app, window


def check_window_manager(desktop, program):
    import pyatspi

    manager = desktop.window_manager
    app, window = mapped_window(desktop, program)
    frame = wait_for(f"the outer frame at {FRAME}",
                     lambda: outer_frame(window) == FRAME and outer_frame(window))
    hints = caption_hint(window)
    if hints[:3] != BUTTONLESS_CAPTION:
        raise Failure(f"caption-bar hint {hints}, not {BUTTONLESS_CAPTION}")
    allowed = atoms(window, "_NET_WM_ALLOWED_ACTIONS")
    wanted = {"_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MINIMIZE"}
    if not wanted <= allowed or "_NET_WM_ACTION_MAXIMIZE_HORZ" in allowed \
            or "_NET_WM_ACTION_MAXIMIZE_VERT" in allowed:
        raise Failure(f"allowed actions {sorted(allowed)}")
    print(f"desktops: {manager}: frame {frame}, hint {hints}, close and minimize allowed")

    # The focus goes somewhere other than where the window put it at first, so that restoring
    # has something to keep.
    root = accessible_application(pid=app.pid)
    field = control(root, "text", "X2")
    wait_for("the focus in X1", lambda: has_state(control(root, "text", "X1"),
                                                   pyatspi.STATE_FOCUSED))
    field.queryComponent().grabFocus()
    wait_for("the focus in X2", lambda: has_state(field, pyatspi.STATE_FOCUSED))

    run("xdotool", "windowminimize", window)
    wait_for("the window minimized",
             lambda: "_NET_WM_STATE_HIDDEN" in atoms(window, "_NET_WM_STATE"))
    run("wmctrl", "-i", "-a", window)
    wait_for("the window restored",
             lambda: "_NET_WM_STATE_HIDDEN" not in atoms(window, "_NET_WM_STATE"))
    wait_for("the window active", lambda: active_window() == int(window, 16))
    wait_for(f"the outer frame back at {FRAME}", lambda: outer_frame(window) == FRAME)
    wait_for("the focus back in X2", lambda: has_state(field, pyatspi.STATE_FOCUSED))
    print(f"desktops: {manager}: minimized and restored, place and focus kept")

    run("xdotool", "key", "--clearmodifiers", "alt+F4")
    ended_with(app, f"Alt+F4 under {manager}")

    app, window = mapped_window(desktop, program)
    run("wmctrl", "-i", "-c", window)
    ended_with(app, f"a _NET_CLOSE_WINDOW request under {manager}")


def check_signals(desktop, program):
    # SIGINT comes to the program by default even when this script inherited it ignored.
    for number, prefix in ((signal.SIGTERM, ()), (signal.SIGHUP, ()),
                           (signal.SIGINT, ("env", "--default-signal=INT"))):
        app, _ = mapped_window(desktop, program, prefix=prefix)
        caught, _ = caught_signals(app.pid)
        if number not in caught:
            raise Failure(f"{number.name} is not caught: {sorted(caught)}")
        app.send_signal(number)
        ended_with(app, number.name)

    app, _ = mapped_window(desktop, program, prefix=("env", "--ignore-signal=INT"))
    caught, ignored = caught_signals(app.pid)
    if signal.SIGINT not in ignored or signal.SIGTERM not in caught:
        raise Failure(f"inherited SIGINT: caught {sorted(caught)}, ignored {sorted(ignored)}")
    app.send_signal(signal.SIGINT)
    app.send_signal(signal.SIGTERM)
    ended_with(app, "SIGTERM after an ignored SIGINT")


def inside(program, scratch):
    try:
        for manager in ("metacity", "xfwm4"):
            with Desktop(scratch, window_manager=manager) as desktop:
                check_window_manager(desktop, program)
        with Desktop(scratch, window_manager="metacity") as desktop:
            check_signals(desktop, program)
        print("desktops: passed")
        return 0
    except Exception as failure:
        traceback.print_exc()
        print(f"desktops: FAILED: {failure!r}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    main(inside, __doc__)
