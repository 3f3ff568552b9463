"""Orca 43 started as its `orca` launcher starts it, without the launcher's two ways of meeting
the other Orcas of the same user: it will not start while one runs (`pgrep -u UID -x orca`),
and its --replace kills every one. The screen reader tests' Orca must neither wait for nor end
the user's own screen reader, nor another run of the suite, and must not be found by their
launchers either: this process keeps the interpreter's name, where the launcher renames itself
`orca`. Everything else Orca reaches is the test's own: the harness gives it a private X
display, session bus and accessibility bus, runtime folder and home, and the preferences folder
named here.

    orca_of_its_own.py PREFERENCES-FOLDER DEBUG-FILE
"""

import sys


def run(preferences, debug_file):
    # Gtk names the application after argv[0], on the accessibility bus too, where the tests
    # find Orca by that name.
    sys.argv[0] = "orca"
    from orca import debug

    debug.debugLevel = debug.LEVEL_ALL
    debug.eventDebugLevel = debug.LEVEL_OFF
    debug.debugFile = open(debug_file, "w")

    from orca import orca

    manager = orca.getSettingsManager()
    if not manager:
        print("orca_of_its_own.py: Orca has no settings manager", file=sys.stderr)
        return 1
    manager.activate(preferences, {})
    sys.path.insert(0, manager.getPrefsDir())
    return orca.main()


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(run(*sys.argv[1:]))
