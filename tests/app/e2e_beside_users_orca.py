"""The screen reader test run while the user's own Orca runs, as a blind developer runs the
suite: an Orca that stands for the user's, named `orca` as its launcher names it (so that the
launcher's check for other Orcas of the user finds it, and its --replace would kill it), in a
desktop session of its own; the screen reader test runs on the program beside it. The test
must pass, and that Orca must still run after it. Each run of this test has an Orca of its
own to stand for the user's, so that two runs of the suite at once neither share one nor end
the other's.

    e2e_beside_users_orca.py PROGRAM
"""

import os
import subprocess
import sys

from desktop_session import WAIT, Failure, accessible_application, end_group, main

HERE = os.path.dirname(os.path.abspath(__file__))


def runs_as_orca(pid):
    try:
        with open(f"/proc/{pid}/comm") as name:
            return name.read().strip() == "orca"
    except FileNotFoundError:
        return False


def inside(program, scratch):
    users = subprocess.Popen(
        [sys.executable, os.path.join(HERE, "orca_of_its_own.py"), "--as-the-users",
         os.path.join(scratch, "users-orca"), os.path.join(scratch, "users-orca-debug.out")],
        start_new_session=True, stdin=subprocess.DEVNULL,
        env=dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8"),
        stdout=open(os.path.join(scratch, "users-orca.out"), "w"), stderr=subprocess.STDOUT)
    try:
        accessible_application("orca")
        if not runs_as_orca(users.pid):
            raise Failure(f"the user's Orca is not running as 'orca' (status {users.poll()})")
        test = subprocess.run(
            [sys.executable, os.path.join(HERE, "e2e_screen_reader.py"), program, "openbox"],
            stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=12 * WAIT)
        if test.returncode != 0:
            raise Failure(f"the screen reader test failed beside the user's Orca:\n"
                          f"{test.stdout}{test.stderr}")
        print(test.stdout, end="")
        if not runs_as_orca(users.pid):
            raise Failure(f"the user's Orca ended during the test (status {users.poll()})")
        print("beside the user's Orca: the screen reader test passed, and that Orca runs on")
    finally:
        end_group(users)


if __name__ == "__main__":
    main("beside the user's Orca", inside, __doc__, timeout=14 * WAIT)
