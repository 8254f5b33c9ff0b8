"""The caller's own transfer program (lrzsz) on the far end of a door's line."""

import os
import select
import subprocess
import time


def transfer_on_caller_side(term, argv, cwd, timeout=30, pending=b""):
    """Runs argv as a caller's terminal program does and returns its status.
    `pending`: bytes of the line the test has read already that are meant
    for the program (a receiver's first request).

    The program talks through pipes that this relays to and from the line,
    never the line itself: lrzsz flushes its terminal as it exits, and on the
    test's pseudo-terminal that would discard bytes still on their way to the
    door. The door's bytes are also shown on the screen, since its own text
    may follow the transfer closely."""
    with open(os.path.join(cwd, argv[0] + ".log"), "wb") as log:
        child = subprocess.Popen(argv, cwd=cwd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                 stderr=log)
    line = term.child.child_fd
    out = child.stdout.fileno()
    if pending:
        child.stdin.write(pending)
        child.stdin.flush()
    deadline = time.monotonic() + timeout
    try:
        while child.poll() is None and time.monotonic() < deadline:
            ready, _, _ = select.select([line, out], [], [], 0.05)
            if line in ready:
                data = os.read(line, 65536)
                term._feed(data)
                try:
                    child.stdin.write(data)
                    child.stdin.flush()
                except BrokenPipeError:
                    break  # the program is done
            if out in ready:
                data = os.read(out, 65536)
                if data:
                    os.write(line, data)
    finally:
        if child.poll() is None:
            child.kill()
    status = child.wait()
    rest = child.stdout.read()  # what it wrote as it ended: a terminal sends it on
    if rest:
        os.write(line, rest)
    return status
