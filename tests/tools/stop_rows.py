"""Rows of interpolate_test.sh that watch a run from outside while it waits: on idle input, on a
full pipe, with its threads started. Prints "FAIL NAME: ..." for each row that fails, and
exits with the number of them.

    stop_rows.py LIMIT COMMAND...   (COMMAND runs the program; LIMIT: seconds for any wait)
    stop_rows.py --names            (prints the rows' names, one a line)

STOP_ROWS, names separated by spaces, runs only the rows it names, as interpolate_test.sh
chooses them with its ROWS.

THREAD_ROWS=0 leaves out the rows that count threads (under an emulator); THREAD_SANITIZER=1
counts ThreadSanitizer's own thread with the program's.

- stop-while-idle-{pipe,terminal}: a stop signal while the input is idle, a quiet pipe or a
  terminal, ends the run at once, by the signal, after the answers it gave.
- second-signal-while-writing-jobs-N: with the output a full pipe that nobody reads, the first
  stop signal leaves the run finishing its line, which cannot go out; a second ends it at once.
- stop-writes-only-the-line-begun-jobs-N: after a stop signal, what follows the bytes in the
  full pipe is the rest of the line begun and nothing more, not the rest of its block;
  stop-writes-only-the-quoted-line-begun-jobs-N, the same inside a long field quoted back.
- jobs-N-starts-N-threads: input longer than a block, then idle, finds N threads answering
  beside the one that reads and writes (the log says how many), every answer written, and at
  the end of the input the run ends with status 0 and nothing on standard error.
"""

import fcntl
import os
import pty
import select
import signal
import subprocess
import sys
import termios
import time

ANSWER = b"0.333333333333333\n"
THIRDS = b"0\t1\t3\t0\t1\n"
# A field long enough that its answer quotes it from the input line itself, and one answer
# more than the pipe holds, so that a stop finds the run inside the field.
FIELD = b"7" * 100_000 + b"x"
QUOTING = b"0\t1\t1\t0\t" + FIELD + b"\n"
QUOTED = b"EConvertError: '" + FIELD + b"' is not a valid floating point value\n"

failures = 0


def fail(name, why):
    global failures
    failures += 1
    print(f"FAIL {name}: {why}", flush=True)


def wait_until(probe, limit):
    """Polls probe() until it holds, for at most `limit` seconds; whether it held."""
    deadline = time.monotonic() + limit
    while not probe():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.01)
    return True


def ended(process, limit):
    """The run's status once it ends within `limit` seconds; None, the run killed, if not."""
    try:
        return process.wait(timeout=limit)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        return None


def read_line(fd, limit):
    """Reads up to a line break from fd, for at most `limit` seconds."""
    got = b""
    deadline = time.monotonic() + limit
    while not got.endswith(b"\n") and time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], deadline - time.monotonic())
        chunk = os.read(fd, 4096) if ready else b""
        if ready and not chunk:
            break
        got += chunk
    return got


def in_pipe(fd):
    return int.from_bytes(fcntl.ioctl(fd, termios.FIONREAD, b"\0" * 4), sys.byteorder)


def signal_taken(pid, number):
    """Whether the signal sent to the process is no longer pending: a thread has taken it, and
    the system call it interrupted has returned."""
    with open(f"/proc/{pid}/status") as status:
        pending = {line.split(":")[0]: int(line.split()[1], 16) for line in status
                   if line.startswith(("SigPnd:", "ShdPnd:"))}
    return not any(mask >> (number - 1) & 1 for mask in pending.values())


def writing_to_a_full_pipe(pid):
    """Whether the run's main thread, which writes, waits for room in its output pipe."""
    with open(f"/proc/{pid}/wchan") as wchan:
        return wchan.read().endswith("pipe_write")


def stop_while_idle(tool, limit, kind):
    name = f"stop-while-idle-{kind}"
    if kind == "terminal":
        writer, reader = pty.openpty()
    else:
        reader, writer = os.pipe()
    answers, out = os.pipe()
    process = subprocess.Popen([*tool, "-s", "."], stdin=reader, stdout=out,
                               stderr=subprocess.PIPE)
    os.close(reader)
    os.close(out)
    try:
        os.write(writer, b"0\t5\t10\t0\t100\n")
        first = read_line(answers, limit)
        if first != b"50\n":
            fail(name, f"the answer before the signal was {first!r}")
            return
        # The answer is out: the run is reading again, or about to, and no more input comes.
        process.send_signal(signal.SIGTERM)
        status = ended(process, limit)
        rest = os.read(answers, 4096)
        err = process.stderr.read()
        if status != -signal.SIGTERM or rest or err:
            fail(name, f"status {status} ({'still running' if status is None else 'ended'} "
                       f"{limit} s after SIGTERM), then {rest!r}, stderr {err!r}")
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        os.close(writer)
        os.close(answers)


def into_full_pipe(tool, limit, jobs, read_first, line=THIRDS):
    """Starts a run on endless input, the line again and again, whose output is a pipe; reads
    `read_first` bytes of it, then none, and returns the run and the pipe's reading end once
    the run waits for room in the pipe, or None."""
    answers, out = os.pipe()
    endless = subprocess.Popen(["yes", line[:-1]], stdout=subprocess.PIPE)
    process = subprocess.Popen([*tool, "-s", ".", "-j", str(jobs)], stdin=endless.stdout,
                               stdout=out, stderr=subprocess.PIPE)
    endless.stdout.close()
    os.close(out)
    got = 0
    while got < read_first:
        chunk = os.read(answers, min(65536, read_first - got))
        if not chunk:
            break
        got += len(chunk)
    if got < read_first or not wait_until(lambda: writing_to_a_full_pipe(process.pid), limit):
        process.kill()
        process.wait()
        os.close(answers)
        return None, None
    return process, answers


def second_signal_while_writing(tool, limit, jobs):
    name = f"second-signal-while-writing-jobs-{jobs}"
    process, answers = into_full_pipe(tool, limit, jobs, 0)
    if process is None:
        fail(name, f"the run did not wait for room in its output pipe in {limit} s")
        return
    try:
        # The pipe holds 65,536 bytes, not a whole number of answers: the line begun cannot
        # be finished while nobody reads. The first signal taken, the run waits for room again.
        process.send_signal(signal.SIGTERM)
        if not wait_until(lambda: process.poll() is not None or (
                signal_taken(process.pid, signal.SIGTERM) and
                writing_to_a_full_pipe(process.pid)), limit):
            fail(name, f"the run neither ended nor waited again for room {limit} s after SIGTERM")
            return
        if process.poll() is not None:
            fail(name, f"the first signal ended the run at once (status {process.returncode})"
                       f" with {in_pipe(answers)} bytes in the pipe, mid-line")
            return
        process.send_signal(signal.SIGTERM)
        status = ended(process, limit)
        if status != -signal.SIGTERM:
            fail(name, f"status {status} ({'still running' if status is None else 'ended'}"
                       f" {limit} s after the second SIGTERM)")
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        os.close(answers)


def only_the_line_begun(tool, limit, jobs, quoting=False):
    name = f"stop-writes-only-the-{'quoted-' if quoting else ''}line-begun-jobs-{jobs}"
    line, answer = (QUOTING, QUOTED) if quoting else (THIRDS, ANSWER)
    read_first = 1_000_003
    process, answers = into_full_pipe(tool, limit, jobs, read_first, line)
    if process is None:
        fail(name, f"the run did not wait for room in its output pipe in {limit} s")
        return
    try:
        held = in_pipe(answers)
        process.send_signal(signal.SIGTERM)
        # Read only once the signal is taken: the write it interrupts would otherwise fill
        # whatever room the reading makes before it returns, and those bytes were not the run's
        # choice.
        if not wait_until(lambda: signal_taken(process.pid, signal.SIGTERM), limit):
            fail(name, f"SIGTERM still pending after {limit} s")
            return
        rest = b""
        deadline = time.monotonic() + limit
        while time.monotonic() < deadline:
            ready, _, _ = select.select([answers], [], [], deadline - time.monotonic())
            chunk = os.read(answers, 1 << 20) if ready else b""
            if not chunk:
                break
            rest += chunk
        status = ended(process, limit)
        # What the signal found written, in the pipe, then what the run wrote after it.
        after = len(rest) - held
        begun = (read_first + held) % len(answer)
        whole = (read_first + len(rest)) % len(answer) == 0
        if status != -signal.SIGTERM or after != (len(answer) - begun) % len(answer) or not whole:
            fail(name, f"status {status}; {held} bytes in the pipe at the signal, {after} written "
                       f"after it, where the line begun had {(len(answer) - begun) % len(answer)}"
                       f" left")
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        os.close(answers)


def threads_started(tool, limit, jobs):
    name = f"jobs-{jobs}-starts-{jobs}-threads"
    reader, writer = os.pipe()
    answers, out = os.pipe()
    process = subprocess.Popen([*tool, "-s", ".", "-j", str(jobs)], stdin=reader, stdout=out,
                               stderr=subprocess.PIPE)
    os.close(reader)
    os.close(out)
    try:
        # More than a block, 256 KB, which starts the threads; then the input stays open.
        lines = 40000
        view = memoryview(THIRDS * lines)
        got = bytearray()
        while view:
            ready, writable, _ = select.select([answers], [writer], [], limit)
            if not ready and not writable:
                break
            if writable:
                view = view[os.write(writer, view[:65536]):]
            if ready:
                got += os.read(answers, 1 << 20)
        deadline = time.monotonic() + limit
        # Every answer out: the run waits for input with its threads idle.
        while len(got) < lines * len(ANSWER) and time.monotonic() < deadline:
            ready, _, _ = select.select([answers], [], [], deadline - time.monotonic())
            if ready:
                got += os.read(answers, 1 << 20)
        with open(f"/proc/{process.pid}/status") as status:
            threads = int(next(line for line in status if line.startswith("Threads:")).split()[1])
        # ThreadSanitizer runs a thread of its own in the program.
        own = 1 if os.environ.get("THREAD_SANITIZER") == "1" else 0
        # In the log: a build whose threads could not start would pass every other row on one.
        print(f"threads besides the reader with -j {jobs}: {threads - 1 - own}", flush=True)
        if threads != jobs + 1 + own:
            fail(name, f"{threads} threads in all, not {jobs} and the one that reads"
                 + (" and the sanitizer's" if own else ""))
        if got != ANSWER * lines:
            fail(name, f"{len(got)} bytes of answers, not {lines} times {ANSWER!r}")
    finally:
        os.close(writer)
        status = ended(process, limit)
        errors = process.stderr.read()
        if status is None:
            fail(name, "the run did not end at the end of its input")
        elif status != 0 or errors:
            fail(name, f"status {status} at the end of its input, stderr {errors!r}")
        os.close(answers)


def main():
    listing = sys.argv[1] == "--names"
    limit = 0 if listing else float(sys.argv[1])
    tool = sys.argv[2:]
    chosen = os.environ.get("STOP_ROWS")
    chosen = None if chosen is None else set(chosen.split())

    def row(name, run, *arguments):
        if listing:
            print(name)
        elif chosen is None or name in chosen:
            run(tool, limit, *arguments)

    for kind in ("pipe", "terminal"):
        row(f"stop-while-idle-{kind}", stop_while_idle, kind)
    for jobs in (1, 4):
        row(f"second-signal-while-writing-jobs-{jobs}", second_signal_while_writing, jobs)
        row(f"stop-writes-only-the-line-begun-jobs-{jobs}", only_the_line_begun, jobs)
        row(f"stop-writes-only-the-quoted-line-begun-jobs-{jobs}", only_the_line_begun, jobs,
            True)
    # An emulator's own threads would be counted with the program's.
    if os.environ.get("THREAD_ROWS", "1") == "1":
        for jobs in (2, 4, 8):
            row(f"jobs-{jobs}-starts-{jobs}-threads", threads_started, jobs)
    return failures


if __name__ == "__main__":
    sys.exit(main())
