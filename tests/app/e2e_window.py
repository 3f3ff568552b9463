"""End-to-end test of the real program: on a private Xvfb display with openbox, driven from
outside through the accessibility bus inside its own D-Bus session.

    e2e_window.py PROGRAM

Checks the outer frame's place and size and the window manager's hint, interpolates, raises an
error box quoting a Cyrillic field and dismisses it, resets, and exits with code 0; then,
scaled twice, the window opens whole on the screen; then, with the X resource Xft.dpi 144, it
is 600x420 device pixels at 603,563, its 400x280 at 402,375 scaled by 1.5. Every process it
starts is ended on the way out, and every wait is bounded.
"""

import signal
import subprocess

from desktop_session import (TITLE, UNDECORATED, WAIT, Desktop, Failure, accessible_application,
                             client_window, control, find, geometry, has_state, main,
                             motif_hint, outer_frame, press, text_of, type_into, wait_for)

FRAME = (402, 375, 400, 280)
SCREEN = (1280, 1024)
AT_144_DPI = (603, 563, 600, 420)


def inside(program, scratch):
    with Desktop(scratch) as desktop:
        drive(desktop.launch(program))
        scaled_whole_on_screen(desktop, program)
        at_144_dpi(desktop, program)


def drive(app):
    import pyatspi

    window = wait_for("the main window", client_window)
    frame = wait_for(f"the outer frame at {FRAME}",
                     lambda: outer_frame(window) == FRAME and outer_frame(window))
    print("e2e: outer frame", frame)
    hints = motif_hint(window)
    if hints[:3] != UNDECORATED:
        raise Failure(f"window manager's hint {hints}, not {UNDECORATED}")

    accessible_app = accessible_application()
    fields = {name: control(accessible_app, "text", name)
              for name in ("X1", "X", "X2", "Y1", "Y2")}
    result = control(accessible_app, "label", "Результат")
    buttons = {name: control(accessible_app, "push button", name)
               for name in ("Сброс", "Интерполяция", "Выход")}

    wait_for("the focus in X1", lambda: has_state(fields["X1"], pyatspi.STATE_FOCUSED))
    selection = tuple(fields["X1"].queryText().getSelection(0))
    if selection != (0, 1):
        raise Failure(f"X1's '0' is not selected at start: {selection}")

    for name, text in zip(("X1", "X", "X2", "Y1", "Y2"), ("0", "1", "3", "0", "1")):
        type_into(fields[name], text)
    press(buttons["Интерполяция"])
    wait_for("the result 0,333333333333333", lambda: text_of(result) == "0,333333333333333")

    type_into(fields["X1"], "абв")
    press(buttons["Интерполяция"])
    box = control(accessible_app, "alert", TITLE)
    message = "'абв' is not a valid floating point value."
    control(box, "label", message)
    press(control(box, "push button", "OK"))
    wait_for("the error box to close", lambda: find(accessible_app, "alert", TITLE) is None)
    frame_window = control(accessible_app, "frame", TITLE)
    wait_for("the window active again",
             lambda: has_state(frame_window, pyatspi.STATE_ACTIVE))
    if text_of(result) != "0,333333333333333":
        raise Failure(f"the failure changed the result: {text_of(result)!r}")

    press(buttons["Сброс"])
    wait_for("the reset", lambda: text_of(result) == " "
             and all(text_of(f) == "0" for f in fields.values()))

    press(buttons["Выход"])
    code = app.wait(timeout=WAIT)
    if code != 0:
        raise Failure(f"exit code {code}")


def scaled_whole_on_screen(desktop, program):
    """Scaled twice, the screen holds 640x512 of the window's own pixels, too few for its
    designed place: the window opens whole on the screen, moved no further than to its right
    and bottom edges (Qt rounds the frame's halved pixels)."""
    app = desktop.launch(program, env={"QT_SCALE_FACTOR": "2"})
    window = wait_for("the scaled window", lambda: client_window(pid=app.pid))

    def placed():
        frame = outer_frame(window)
        if frame is None:
            return None
        x, y, width, height = frame
        whole = x >= 0 and y >= 0 and x + width <= SCREEN[0] and y + height <= SCREEN[1]
        at_edges = SCREEN[0] - (x + width) <= 4 and SCREEN[1] - (y + height) <= 4
        return whole and at_edges and frame

    frame = wait_for("the scaled window whole on the screen, at its right and bottom edges",
                     placed)
    print("e2e: scaled twice, outer frame", frame)
    app.send_signal(signal.SIGTERM)
    code = app.wait(timeout=WAIT)
    if code != 0:
        raise Failure(f"the scaled window's exit code {code}")


def at_144_dpi(desktop, program):
    """The screen's resolution as desktops set it, in the X resources Qt reads as it starts:
    the window's 400x280 are device-independent pixels, 600x420 of the screen's at 144 dots
    per inch."""
    subprocess.run(["xprop", "-root", "-format", "RESOURCE_MANAGER", "8s", "-set",
                    "RESOURCE_MANAGER", "Xft.dpi:\t144\n"], check=True, timeout=WAIT)
    app = desktop.launch(program)
    window = wait_for("the window at 144 dpi", lambda: client_window(pid=app.pid))
    # Its designed place scales too, Qt rounding the half pixel up.
    wait_for(f"the window at {AT_144_DPI}", lambda: geometry(window) == AT_144_DPI)
    print("e2e: at 144 dpi, the window", AT_144_DPI)
    app.send_signal(signal.SIGTERM)
    code = app.wait(timeout=WAIT)
    if code != 0:
        raise Failure(f"the exit code at 144 dpi {code}")


if __name__ == "__main__":
    main("e2e", inside, __doc__)
