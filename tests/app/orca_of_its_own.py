"""Orca 43 started as its `orca` launcher starts it, without the launcher's two ways of meeting
the other Orcas of the same user: it will not start while one runs (`pgrep -u UID -x orca`),
and its --replace kills every one. The screen reader tests' Orca must neither wait for nor end
the user's own screen reader, nor another run of the suite, and must not be found by their
launchers either: this process keeps the interpreter's name, where the launcher renames itself
`orca`. Everything else Orca reaches is the test's own: the harness gives it a private X
display, session bus and accessibility bus, runtime folder and home, and the preferences folder
named here.

    orca_of_its_own.py [--as-the-users] PREFERENCES-FOLDER DEBUG-FILE

--as-the-users: an Orca that stands for the user's own screen reader, named `orca` as the
launcher names it, so that every other Orca's launcher finds it; without speech, which would
need a speech server.
"""

import ctypes
import sys

PR_SET_NAME = 15


def run(preferences, debug_file, as_the_users):
    # Gtk names the application after argv[0], on the accessibility bus too, where the tests
    # find Orca by that name.
    sys.argv[0] = "orca"
    settings = {}
    if as_the_users:
        ctypes.CDLL("libc.so.6").prctl(PR_SET_NAME, b"orca", 0, 0, 0)
        settings["enableSpeech"] = False
    from orca import debug

    debug.debugLevel = debug.LEVEL_ALL
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(debug_file, "w")

    from orca import orca

    manager = orca.getSettingsManager()
    if not manager:
        print("orca_of_its_own.py: Orca has no settings manager", file=sys.stderr)
        return 1
    manager.activate(preferences, settings)
    sys.path.insert(0, manager.getPrefsDir())
    return orca.main()


if __name__ == "__main__":
    arguments = sys.argv[1:]
    as_the_users = arguments[:1] == ["--as-the-users"]
    if as_the_users:
        arguments = arguments[1:]
    if len(arguments) != 2:
        sys.exit(__doc__)
    sys.exit(run(*arguments, as_the_users))
