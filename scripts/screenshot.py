"""Photographs the real program for the README and the software centres: on a private Xvfb
display with openbox and a Russian comma locale, a sample request is typed and worked out
through the accessibility bus, and the window, its own caption bar and border included, is
written as a PNG.

    screenshot.py PROGRAM OUTPUT.png
"""

import os
import subprocess
import sys
import time

# The private desktop is the one the end-to-end tests run the program on.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../tests/app"))

from desktop_session import (WAIT, Desktop, accessible_application, client_window, control,
                             main, press, text_of, type_into, wait_for)

REQUEST = {"X1": "1", "X": "2,5", "X2": "4", "Y1": "3,5", "Y2": "8"}
RESULT = "5,75"
SETTLE = 0.5  # seconds for the last repaint to reach the screen


def inside(program, output, scratch):
    with Desktop(scratch) as desktop:
        desktop.launch(program)
        window = wait_for("the main window", client_window)
        root = accessible_application()
        for name, text in REQUEST.items():
            type_into(control(root, "text", name), text)
        interpolate = control(root, "push button", "Интерполяция")
        press(interpolate)
        result = control(root, "label", "Результат")
        wait_for(f"the result {RESULT}", lambda: text_of(result) == RESULT)
        # The focus where a click leaves it, not in a field whose caret blinks.
        interpolate.queryComponent().grabFocus()
        time.sleep(SETTLE)
        # Without the time chunks the picture changes only when the window does.
        subprocess.run(["import", "-window", window, "-frame", "-strip",
                        "-define", "png:exclude-chunks=date,time", output],
                       check=True, timeout=WAIT)
    print(f"screenshot: wrote {output}")


if __name__ == "__main__":
    main("screenshot", inside, __doc__, arguments=2)
