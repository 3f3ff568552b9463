"""The window under five X11 window managers, each of which draws no frame round it: openbox,
metacity (the GNOME family's), xfwm4 (Xfce's), GNOME's mutter and Plasma's kwin, each taking
the display over as at log-in; and the program's end by the session's signals. The real
program on a private Xvfb display, inside its own D-Bus session.

    e2e_desktops.py PROGRAM

Under each window manager: the hint's fields; no frame of the window manager's, and the window
itself at 402,375, 400x280; the actions the window manager allows (CLOSE and MINIMIZE, no
MAXIMIZE); the window's own caption bar, in no accessibility tree (the window's name is the
title), its pixels unlike the client area's, and no push button but the three; the window active as it
opens (but under mutter, which may keep a new window from the focus); a drag on the caption
moves the window by the drag, a drag with the third button on it or on the corner and a
double-click on it change nothing, a drag of the lower right corner grows it by the drag (these
two even when the program handles the press only once the pointer has got to the end), and one
inward stops at the window's minimum size with the whole title on the caption bar; minimize and
restore keep the place and the focus; under openbox and kwin, which would maximize the
window, their ways to maximize it or make it full-screen (a request, in both directions or in
one alone, and under kwin a caption drag to the top edge and Super+PgUp) leave it at once
400x280; Alt+F4 and a _NET_CLOSE_WINDOW
request each end the program with 0. Then SIGTERM, SIGHUP and SIGINT each end it with 0, and
a SIGINT that it inherited as ignored stays so. Every process it starts is ended on the way
out, and every wait is bounded.
"""

import re
import signal
import subprocess

from desktop_session import (TITLE, UNDECORATED, WAIT, Desktop, Failure, StateWatch,
                             accessible_application, caught_signals, children, client_window,
                             control, find, frame_extents, geometry, has_state, main, motif_hint,
                             outer_frame, settle_keyboard, wait_for, xprop)

FRAME = (402, 375, 400, 280)
WINDOW_MANAGERS = ("openbox", "metacity", "xfwm4", "mutter", "kwin_x11")
BUTTONS = {"Сброс", "Интерполяция", "Выход"}
DRAG = (60, 40)
# The ways of the window managers that maximize this window or make it full-screen (the others
# take the hint's word that it is not to be maximized).
# A maximize in one direction alone is a state of its own, which Qt does not call maximized.
# (Xfwm4 refuses it, as it refuses both, by the hint.)
ONE_WAY = ("a vertical maximize request", "a horizontal maximize request")
FILLING = {
    "openbox": ("a maximize request", *ONE_WAY, "a full-screen request"),
    "kwin_x11": ("a caption drag to the top edge", "Super+PgUp", *ONE_WAY,
                 "a full-screen request"),
}
REQUESTED = {"a maximize request": "maximized_vert,maximized_horz",
             "a vertical maximize request": "maximized_vert",
             "a horizontal maximize request": "maximized_horz",
             "a full-screen request": "fullscreen"}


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
    # A window manager lists what the window allows once it manages it.
    wait_for("the window manager's allowed actions",
             lambda: {"_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MINIMIZE"}
             <= atoms(window, "_NET_WM_ALLOWED_ACTIONS"))
    return app, window


def walk(root):
    yield root
    for child in children(root):
        yield from walk(child)


def window_pixels(window, area):
    """The window's pixels in `area` (x, y, width, height, in the window), as rows of RGB
    triples."""
    x, y, width, height = area
    raw = subprocess.run(["import", "-window", window, "-crop", f"{width}x{height}+{x}+{y}",
                          "-depth", "8", "rgb:-"], capture_output=True, timeout=WAIT,
                         check=True).stdout
    pixels = [tuple(raw[i:i + 3]) for i in range(0, len(raw), 3)]
    return [pixels[row * width:(row + 1) * width] for row in range(height)]


def check_drawn_caption(window, frame_window):
    """The caption bar is the window's own: as a window manager's, in no accessibility tree,
    the window's name being its title; its pixels, between the border and the client area,
    unlike those of the client area below it; and the window has no button but its three.
    Returns the caption's place on the screen, as (x, y, width, height)."""
    import pyatspi

    tree = list(walk(frame_window))
    texts = [node.name for node in tree if node.getRoleName() in ("text", "label")]
    if frame_window.name != TITLE or TITLE in texts:
        raise Failure(f"the window is named {frame_window.name!r}; its texts are {texts}")
    # In the window, from its place on the screen (Qt's window coordinates come out wrong).
    # The client area is the window's one child; the border is as wide all round.
    client = next(children(frame_window)).queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    left, top = geometry(window)[:2]
    border = client.x - left
    x, y, width, height = border, border, client.width, client.y - top - border
    if not (width > 300 and height >= 10 and y + height < 40):
        raise Failure(f"the caption bar lies at {(x, y, width, height)}")
    caption_row = window_pixels(window, (x, y + height // 2, width, 1))[0]
    background = window_pixels(window, (x + 4, y + height + 4, 1, 1))[0][0]
    unlike = sum(1 for pixel in caption_row if pixel != background) / len(caption_row)
    if unlike < 0.5:
        raise Failure(f"the caption row is {unlike:.0%} unlike the client area's {background}")
    buttons = {node.name for node in tree if node.getRoleName() == "push button"}
    if buttons != BUTTONS:
        raise Failure(f"push buttons {sorted(buttons)}, not {sorted(BUTTONS)}")
    return left + x, top + y, width, height


def drag(start, by, arrived, late=None):
    """Drags with the first button from `start` by `by`, moving the pointer until `arrived()`
    holds: the window manager follows the pointer only once it has taken the drag over. With
    `late`, the program, that is stopped from before the press until the pointer has got to
    the end, so that it handles the press only then, as on a busy machine: the window manager
    is still to measure the drag from the press."""
    x, y = start
    if late is not None:
        late.send_signal(signal.SIGSTOP)
    try:
        run("xdotool", "mousemove", str(x), str(y), "mousedown", "1")
        if late is not None:
            run("xdotool", "mousemove", str(x + by[0]), str(y + by[1]))
    finally:
        if late is not None:
            late.send_signal(signal.SIGCONT)
    try:
        step = [0]

        def moved():
            step[0] ^= 1
            run("xdotool", "mousemove", str(x + by[0] - step[0]), str(y + by[1]))
            return step[0] == 0 and arrived()

        return wait_for(f"a drag from {start} by {by}", moved)
    finally:
        run("xdotool", "mouseup", "1")


def minimum_size(window):
    hints = xprop("-id", window, "WM_NORMAL_HINTS")
    found = re.search(r"program specified minimum size: (\d+) by (\d+)", hints)
    if not found:
        raise Failure(f"no minimum size among the window's size hints:\n{hints}")
    return int(found.group(1)), int(found.group(2))


def title_ink(window, caption):
    """The title's dark pixels on the caption bar at `caption` (x, y, width, height, in the
    window), as their count in each column left to right, empty columns at either end left
    out; the bar's outline (two rows along the top and bottom, half its height at either end)
    is left out."""
    x, y, width, height = caption
    rows = window_pixels(window, (x + height // 2, y + 2, width - 2 * (height // 2), height - 4))
    columns = [sum(1 for row in rows if sum(row[column]) < 3 * 96)
               for column in range(len(rows[0]))]
    while columns and columns[0] == 0:
        columns.pop(0)
    while columns and columns[-1] == 0:
        columns.pop()
    return columns


def fill_screen(window, how, caption_middle, attempt):
    """Does what `how` names to the window; a drag rests longer at the edge at each attempt."""
    if how in REQUESTED:
        run("wmctrl", "-i", "-r", window, "-b", f"add,{REQUESTED[how]}")
    elif how == "Super+PgUp":
        settle_keyboard()
        run("xdotool", "key", "super+Prior")
    else:
        # The window manager maximizes a window dropped at the top edge once the pointer has
        # rested there a moment.
        x, y = caption_middle
        run("xdotool", "mousemove", str(x), str(y), "mousedown", "1")
        try:
            for step in range(y, 0, -20):
                run("xdotool", "mousemove", str(x), str(step))
            for wiggle in range(10 * 2 ** attempt):
                run("xdotool", "mousemove", str(x + wiggle % 2), "0")
        finally:
            run("xdotool", "mouseup", "1")


def check_never_filling_screen(manager, window, caption_middle):
    """Each way the window manager has of maximizing the window or making it full-screen
    leaves it at once 400x280 and in neither state, back at its place but after a drag."""
    watch = StateWatch(window)
    try:
        wait_for("the window's state reported", lambda: watch.states)
        for how in FILLING[manager]:
            state = "FULLSCREEN" if "full-screen" in how else "MAXIMIZED"
            since = len(watch.states)
            tries = 3 if "drag" in how else 1
            for attempt in range(tries):
                fill_screen(window, how, caption_middle, attempt)
                try:
                    wait_for(f"{how} to make the window {state} and the window to leave it",
                             lambda: watch.left(since, state), timeout=WAIT // 4)
                    break
                except Failure:
                    if attempt == tries - 1:
                        raise
            kept = (lambda g: g) if "drag" not in how else (lambda g: g[2:])
            wait_for(f"the window back at {kept(FRAME)} after {how}",
                     lambda: kept(geometry(window)) == kept(FRAME)
                     and not any(state in name for name in atoms(window, "_NET_WM_STATE")))
            if geometry(window) != FRAME:
                run("xdotool", "windowmove", window, str(FRAME[0]), str(FRAME[1]))
                wait_for(f"the window at {FRAME}", lambda: geometry(window) == FRAME)
        print(f"desktops: {manager}: {', '.join(FILLING[manager])} each left the window "
              f"{FRAME[2]}x{FRAME[3]}, neither maximized nor full-screen")
    finally:
        watch.close()


def right_drag(start, by):
    """Drags with the third button from `start` by `by`, a step at a time."""
    x, y = start
    run("xdotool", "mousemove", str(x), str(y), "mousedown", "3")
    try:
        for step in range(1, 11):
            run("xdotool", "mousemove", str(x + by[0] * step // 10), str(y + by[1] * step // 10))
    finally:
        run("xdotool", "mouseup", "3")


def check_window_manager(desktop, program):
    import pyatspi

    manager = desktop.window_manager
    app, window = mapped_window(desktop, program)
    hints = motif_hint(window)
    if hints[:3] != UNDECORATED:
        raise Failure(f"window manager's hint {hints}, not {UNDECORATED}")
    extents = frame_extents(window)
    if extents not in (None, (0, 0, 0, 0)):
        raise Failure(f"{manager} frames the window: extents {extents}")
    frame = wait_for(f"the window at {FRAME} with no frame round it",
                     lambda: geometry(window) == FRAME == outer_frame(window) and FRAME)
    allowed = atoms(window, "_NET_WM_ALLOWED_ACTIONS")
    # Openbox and kwin read every function of the hint but maximize, which they never take
    # away; with no frame of theirs, only their own keys and menus offer it.
    if manager not in ("openbox", "kwin_x11") and ("_NET_WM_ACTION_MAXIMIZE_HORZ" in allowed
                                 or "_NET_WM_ACTION_MAXIMIZE_VERT" in allowed):
        raise Failure(f"allowed actions {sorted(allowed)}")
    root = accessible_application(pid=app.pid)
    frame_window = control(root, "frame", TITLE)
    bar_x, bar_y, bar_width, bar_height = check_drawn_caption(window, frame_window)
    print(f"desktops: {manager}: window {frame}, no frame, hint {hints}, close and minimize "
          "allowed, the caption drawn")

    # The focus goes somewhere other than where the window put it at first, so that restoring
    # has something to keep.
    field = control(root, "text", "X2")
    # The window opens active, with the focus in X1, even where the window manager has just
    # focused a window of its own (xfwm4). Mutter, keeping new windows from taking the focus,
    # may leave it unactivated: the user then activates it, as from the taskbar.
    if manager != "mutter":
        wait_for("the window active as it opens", lambda: active_window() == int(window, 16))
    run("wmctrl", "-i", "-a", window)
    wait_for("the focus in X1", lambda: has_state(control(root, "text", "X1"),
                                                   pyatspi.STATE_FOCUSED))
    field.queryComponent().grabFocus()
    wait_for("the focus in X2", lambda: has_state(field, pyatspi.STATE_FOCUSED))

    # The window manager has its key grabs back for Alt+F4 once it has minimized the window.
    settle_keyboard()
    run("xdotool", "windowminimize", window)
    wait_for("the window minimized",
             lambda: "_NET_WM_STATE_HIDDEN" in atoms(window, "_NET_WM_STATE"))
    run("wmctrl", "-i", "-a", window)
    wait_for("the window restored",
             lambda: "_NET_WM_STATE_HIDDEN" not in atoms(window, "_NET_WM_STATE"))
    wait_for("the window active", lambda: active_window() == int(window, 16))
    wait_for(f"the window back at {FRAME}", lambda: geometry(window) == FRAME)
    wait_for("the focus back in X2", lambda: has_state(field, pyatspi.STATE_FOCUSED))
    print(f"desktops: {manager}: minimized and restored, place and focus kept")
    if manager in FILLING:
        check_never_filling_screen(manager, window, (bar_x + bar_width // 2,
                                                     bar_y + bar_height // 2))

    if manager == "mutter":
        # Mutter takes its key bindings from separate events only.
        run("xdotool", "keydown", "alt", "key", "F4", "keyup", "alt")
    else:
        run("xdotool", "key", "--clearmodifiers", "alt+F4")
    ended_with(app, f"Alt+F4 under {manager}")

    app, window = mapped_window(desktop, program)
    wait_for(f"the window at {FRAME}", lambda: geometry(window) == FRAME)
    x, y, width, height = check_drawn_caption(
        window, control(accessible_application(pid=app.pid), "frame", TITLE))
    middle = (x + width // 2, y + height // 2)
    moved = (FRAME[0] + DRAG[0], FRAME[1] + DRAG[1], FRAME[2], FRAME[3])
    drag(middle, DRAG, lambda: geometry(window) == moved, late=app)
    # Only the first button moves and resizes: a drag with the third on the caption and on
    # the corner changes nothing.
    corner = (moved[0] + moved[2] - 2, moved[1] + moved[3] - 2)
    for start in ((middle[0] + DRAG[0], middle[1] + DRAG[1]), corner):
        right_drag(start, DRAG)
    run("xdotool", "mousemove", str(middle[0] + DRAG[0]), str(middle[1] + DRAG[1]),
        "click", "--repeat", "2", "--delay", "80", "1")
    # The double-click's end: the window manager has handled both clicks once it reports
    # the window active again, and nothing is maximized or moved.
    wait_for("the window active", lambda: active_window() == int(window, 16))
    state = atoms(window, "_NET_WM_STATE")
    if any("MAXIMIZED" in name for name in state) or geometry(window) != moved:
        raise Failure(f"a third-button drag or a double-click on the caption left "
                      f"{geometry(window)}, {sorted(state)}")
    grown = drag(corner, (30, 20),
                 lambda: (lambda g: g[2:] == (FRAME[2] + 30, FRAME[3] + 20) and g)(
                     geometry(window)), late=app)
    print(f"desktops: {manager}: dragged by {DRAG} to {moved[:2]}; a double-click changed "
          f"nothing; the corner grew it to {grown[2]}x{grown[3]}")

    # Dragged inward past the window's minimum size, the corner stops there, and the caption
    # bar still shows the whole title.
    left, top = geometry(window)[:2]
    bar = (x - FRAME[0], y - FRAME[1], width, height)
    whole = title_ink(window, bar)
    least = minimum_size(window)
    if not (0 < least[0] < FRAME[2] and 0 < least[1] < FRAME[3]):
        raise Failure(f"minimum size {least}")
    drag((left + grown[2] - 2, top + grown[3] - 2),
         (least[0] // 2 - grown[2], least[1] // 2 - grown[3]),
         lambda: geometry(window)[2:] == least)
    shrunk = (bar[0], bar[1], least[0] - 2 * bar[0], bar[3])
    shown = wait_for("the whole title on the shrunk caption bar",
                     lambda: (lambda ink: ink == whole and ink)(title_ink(window, shrunk)))
    print(f"desktops: {manager}: the corner dragged inward stopped at {least[0]}x{least[1]}, "
          f"the title whole ({len(shown)} columns of it)")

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
    for manager in WINDOW_MANAGERS:
        with Desktop(scratch, window_manager=manager) as desktop:
            check_window_manager(desktop, program)
    with Desktop(scratch, window_manager="metacity") as desktop:
        check_signals(desktop, program)


if __name__ == "__main__":
    main("desktops", inside, __doc__, timeout=30 * WAIT)
