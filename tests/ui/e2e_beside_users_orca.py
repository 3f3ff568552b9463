"""The screen reader test run while the user's own Orca runs, as a blind developer runs the
suite: the user's Orca is one that runs already, or else one started by the `orca` launcher as
a desktop starts it (its process named `orca`), in a desktop session of its own; the screen
reader test runs on the program beside it. The test must pass, and the user's Orca must still
run after it.

    e2e_beside_users_orca.py PROGRAM
"""

import fcntl
import os
import subprocess
import sys
import tempfile

from desktop_session import WAIT, Failure, end_group, main, wait_for

HERE = os.path.dirname(os.path.abspath(__file__))


def orcas_of_this_user():
    """The processes of this user that the `orca` launcher names `orca`."""
    return [int(pid) for pid in subprocess.run(
        ["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True, text=True,
        timeout=WAIT).stdout.split()]


def runs_as_orca(pid):
    try:
        with open(f"/proc/{pid}/comm") as name:
            return name.read().strip() == "orca"
    except FileNotFoundError:
        return False


def orca_on_the_bus():
    import pyatspi

    return any(a is not None and a.name == "orca" for a in pyatspi.Registry.getDesktop(0))


def users_orca(scratch):
    """The user's Orca: one that runs already, or else one started here by the launcher,
    without speech, which needs no speech server, once it is up on this session's
    accessibility bus. Gives its process id, and the process when started here."""
    running = orcas_of_this_user()
    if running:
        return running[0], None
    orca = subprocess.Popen(
        ["orca", "--disable", "speech", "--user-prefs", os.path.join(scratch, "users-orca")],
        start_new_session=True, stdin=subprocess.DEVNULL,
        env=dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8"),
        stdout=open(os.path.join(scratch, "users-orca.out"), "w"), stderr=subprocess.STDOUT)
    wait_for("the user's Orca on the accessibility bus, or its launcher to end",
             lambda: orca.poll() is not None or orca_on_the_bus())
    if orca.poll() is None:
        return orca.pid, orca
    # Another Orca of the user's started meanwhile, and the launcher would not start a second.
    running = orcas_of_this_user()
    if not running:
        with open(os.path.join(scratch, "users-orca.out"), errors="replace") as out:
            raise Failure(f"the user's Orca ended at start with {orca.returncode}:\n{out.read()}")
    return running[0], None


def one_run_at_a_time():
    """Holds a lock of the machine's for this test: two runs of the suite at once would each
    take the other's stand-in for the user's Orca, which ends with that run's test, and their
    launchers would each refuse to start beside the other's."""
    lock = open(os.path.join(tempfile.gettempdir(), "interpolation-users-orca.lock"), "w")

    def taken():
        try:
            fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
            return True
        except BlockingIOError:
            return False

    wait_for("another run's test beside the user's Orca to finish", taken, timeout=10 * WAIT)
    return lock


def inside(program, scratch):
    lock = one_run_at_a_time()
    pid, started = users_orca(scratch)
    try:
        test = subprocess.run(
            [sys.executable, os.path.join(HERE, "e2e_screen_reader.py"), program, "openbox"],
            stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=12 * WAIT)
        if test.returncode != 0:
            raise Failure(f"the screen reader test failed beside the user's Orca:\n"
                          f"{test.stdout}{test.stderr}")
        print(test.stdout, end="")
        if not runs_as_orca(pid):
            raise Failure(f"the user's Orca, process {pid}, ended during the test")
        print(f"beside the user's Orca, process {pid}: the screen reader test passed, and that"
              " Orca runs on")
    finally:
        end_group(started)
        lock.close()


if __name__ == "__main__":
    main("beside the user's Orca", inside, __doc__, timeout=23 * WAIT)
