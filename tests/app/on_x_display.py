"""Runs a command on a private Xvfb display, with no window manager, and exits with its code.

    on_x_display.py COMMAND [ARGUMENT...]
"""

import os
import shutil
import subprocess
import sys
import tempfile

from desktop_session import WAIT, end_group, start_display


def run(command):
    scratch = tempfile.mkdtemp(prefix="interpolation-display-")
    xvfb = None
    try:
        xvfb, display = start_display(scratch)
        env = {key: value for key, value in os.environ.items() if not key.startswith("QT_")}
        env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb")
        return subprocess.run(command, env=env, stdin=subprocess.DEVNULL,
                              timeout=6 * WAIT).returncode
    finally:
        end_group(xvfb)
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sys.exit(run(sys.argv[1:]))
