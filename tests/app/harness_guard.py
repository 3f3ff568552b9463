"""The end-to-end harness's own guard against warnings: whatever the program prints on standard
error fails the end-to-end scripts, a Qt warning above all, even a line printed as the program
ends, and even when the caller's environment hides Qt's warnings.

    harness_guard.py PROGRAM

In a private desktop: a stand-in that prints a line as it is ended fails the desktop's end; an
allowed pattern lets a line pass only when it matches the line whole; on_x_display.py passes on
its command's exit status, in an environment without the caller's Qt variables. Then
e2e_window.py and e2e_wayland.py, run on PROGRAM made to print a Qt warning as it starts (an
unknown style asked for by QT_STYLE_OVERRIDE) with QT_LOGGING_RULES set to hide warnings, each
fail, naming the warning.
"""

import os
import signal
import subprocess
import sys

from desktop_session import WAIT, Desktop, Failure, Program, caught_signals, main, wait_for

HERE = os.path.dirname(os.path.abspath(__file__))
WARNING = "QApplication: invalid style override 'nonexistent' passed, ignoring it."
HIDE_WARNINGS = {"QT_LOGGING_RULES": "*.warning=false"}


def expect_failure(what, check, text):
    """Runs check(), which must raise a Failure whose message holds `text`."""
    try:
        check()
    except Failure as failure:
        if text not in str(failure):
            raise Failure(f"{what}: failed for another reason: {failure}") from None
        return
    raise Failure(f"{what}: passed")


def printed_at_the_end(scratch):
    def run():
        with Desktop(scratch) as desktop:
            stand_in = desktop.launch("stand-in", prefix=(
                "sh", "-c", 'trap "echo late: a warning >&2; exit 0" TERM; '
                "while :; do sleep 0.1; done"))
            wait_for("the stand-in to catch SIGTERM",
                     lambda: signal.SIGTERM in caught_signals(stand_in.pid)[0])

    expect_failure("a line printed as the program ends", run, "late: a warning")


def allowed_lines(scratch):
    def printing(line, expected):
        program = Program(scratch, ["sh", "-c", f"echo '{line}' >&2"], dict(os.environ),
                          "allowed", expected)
        program.wait(timeout=WAIT)
        return program

    allowed = (r"qt\.qpa\.xcb: could not connect to display :\d+",)
    printing("qt.qpa.xcb: could not connect to display :9", allowed).quiet()
    expect_failure("a line that an allowed pattern matches only in part",
                   printing("qt.qpa.xcb: could not connect to display :9; and a warning",
                            allowed).quiet, "and a warning")


def on_x_display():
    command = [sys.executable, os.path.join(HERE, "on_x_display.py"), "sh", "-c",
               'test -z "${QT_LOGGING_RULES+set}" && exit 3']
    code = subprocess.run(command, env=dict(os.environ, **HIDE_WARNINGS),
                          stdin=subprocess.DEVNULL, timeout=6 * WAIT).returncode
    if code != 3:
        raise Failure(f"on_x_display.py gave {code}, not its command's 3 without "
                      "QT_LOGGING_RULES")


def scripts_fail_on_a_warning(program, scratch):
    warning = os.path.join(scratch, "warning-program")
    with open(warning, "w") as wrapper:
        wrapper.write(f'#!/bin/sh\nQT_STYLE_OVERRIDE=nonexistent exec "{program}" "$@"\n')
    os.chmod(warning, 0o755)
    for script in ("e2e_window.py", "e2e_wayland.py"):
        run = subprocess.run([sys.executable, os.path.join(HERE, script), warning],
                             env=dict(os.environ, **HIDE_WARNINGS), stdin=subprocess.DEVNULL,
                             capture_output=True, text=True, timeout=12 * WAIT)
        if run.returncode == 0 or WARNING not in run.stdout + run.stderr:
            raise Failure(f"{script} with a Qt warning: exit status {run.returncode}, "
                          f"output:\n{run.stdout}{run.stderr}")
        print(f"harness: {script} fails on a Qt warning")


def inside(program, scratch):
    printed_at_the_end(scratch)
    allowed_lines(scratch)
    on_x_display()
    print("harness: a line at the end and a line allowed in part fail; on_x_display.py "
          "passes on the status")
    scripts_fail_on_a_warning(program, scratch)


if __name__ == "__main__":
    main("harness", inside, __doc__, timeout=30 * WAIT)
