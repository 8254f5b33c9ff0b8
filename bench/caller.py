"""A caller on a pseudo-terminal, for timing whole programs.

Lighter than the end-to-end harness: no terminal emulator, only the raw
bytes with the ANSI sequences taken out when looking for a text, so that
the harness costs little next to what it measures.
"""

import fcntl
import os
import pathlib
import re
import select
import signal
import socket
import struct
import subprocess
import termios
import time

ANSI = re.compile(rb"\x1b\[[0-9;?]*[A-Za-z]")


class Program:
    """One program started on a new pseudo-terminal, as a host starts a door."""

    def __init__(self, argv, cwd, path=None, env=None):
        env = dict(os.environ, TERM="xterm", DOOR_COM1="stdio", **(env or {}))
        if path:
            env["PATH"] = f"{path}:{env['PATH']}"
        argv = [str(a) for a in argv]
        self.started = time.monotonic()
        pid, fd = os.forkpty()
        if pid == 0:
            try:
                fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
                os.chdir(cwd)
                os.execvpe(argv[0], argv, env)
            finally:
                os._exit(127)
        self.pid, self.fd = pid, fd
        self.raw = bytearray()
        self.ended = False

    def read(self, timeout):
        """Reads what has arrived; False once the line is closed."""
        if self.ended:
            return False
        ready, _, _ = select.select([self.fd], [], [], timeout)
        if not ready:
            return True
        try:
            data = os.read(self.fd, 65536)
        except OSError:
            data = b""
        if not data:
            self.ended = True
            return False
        self.raw += data
        return True

    def first_byte(self, timeout=10):
        deadline = time.monotonic() + timeout
        while not self.raw:
            if not self.read(0.5) or time.monotonic() > deadline:
                raise RuntimeError("no byte arrived")
        return time.monotonic()

    def wait_for(self, text, timeout=60):
        """Waits until `text` has arrived; the time it was seen."""
        needle = text.encode("cp437")
        deadline = time.monotonic() + timeout
        while needle not in ANSI.sub(b"", bytes(self.raw[-8192:])):
            if not self.read(0.5) or time.monotonic() > deadline:
                tail = ANSI.sub(b"", bytes(self.raw[-600:]))
                raise RuntimeError(f"{text!r} never arrived; last: {tail!r}")
        return time.monotonic()

    def drain(self, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline and self.read(max(0.0, deadline - time.monotonic())):
            pass

    def send(self, keys):
        os.write(self.fd, keys.encode("cp437"))
        self.raw.clear()

    def peak_kib(self):
        """The process's peak resident memory so far (VmHWM)."""
        for line in pathlib.Path(f"/proc/{self.pid}/status").read_text().splitlines():
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
        return None

    def cpu_ns(self):
        """Processor time used so far by every thread of the process."""
        total = 0
        for task in pathlib.Path(f"/proc/{self.pid}/task").iterdir():
            total += int((task / "schedstat").read_text().split()[0])
        return total

    def to_end(self, timeout=60):
        deadline = time.monotonic() + timeout
        while self.read(0.5):
            if time.monotonic() > deadline:
                raise RuntimeError("program did not end")
        os.waitpid(self.pid, 0)
        os.close(self.fd)
        return time.monotonic()

    def kill(self):
        try:  # the whole session: batrun's children too
            os.killpg(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def time_to_first_byte(argv, cwd, path=None):
    p = Program(argv, cwd, path)
    try:
        return p.first_byte() - p.started
    finally:
        p.kill()


def time_to_exit(argv, cwd, env=None):
    p = Program(argv, cwd, env=env)
    return p.to_end() - p.started


def capture(argv, cwd, dest, env=None):
    p = Program(argv, cwd, env=env)
    p.to_end()
    pathlib.Path(dest).write_bytes(bytes(p.raw))


def over_socket(argv, cwd, as_output=False):
    """argv with its caller's line one end of a socket pair (socket:N, a
    telnet line), or with the socket as its standard output; the time until
    the line closes and what came over it."""
    ours, theirs = socket.socketpair()
    env = dict(os.environ, TERM="xterm", DOOR_COM1=f"socket:{theirs.fileno()}")
    started = time.monotonic()
    child = subprocess.Popen([str(a) for a in argv], cwd=cwd, env=env, pass_fds=[theirs.fileno()],
                             stdin=subprocess.DEVNULL,
                             stdout=theirs if as_output else subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
    theirs.close()
    got = bytearray()
    while data := ours.recv(1 << 20):
        got += data
    child.wait()
    took = time.monotonic() - started
    ours.close()
    return took, bytes(got)


def search_nothing(listseek, door, needle):
    """Enter to the end message of a name search; and the peak memory."""
    p = Program([listseek, "BFOLIO.CFG", "DOORSYS"], door)
    try:
        p.wait_for("Quit Search Menu")
        return timed_search(p, needle, 0.1), p.peak_kib()
    finally:
        p.kill()


def timed_search(p, needle, settle):
    """From the search menu, a name search from Enter to its end message,
    each key sent once the screen has been still for `settle` seconds."""
    p.drain(settle)
    p.send("a")
    p.wait_for("Full or Partial BBS name to search for:")
    p.drain(settle)
    p.send(needle)
    p.drain(settle)
    start = time.monotonic()
    p.send("\r")
    return p.wait_for("matches found") - start


def raw(argv):
    """argv run on a terminal in raw mode, as the door sets its line: the
    baseline for a program that writes to the caller."""
    return ["sh", "-c", 'stty raw -echo && exec "$@"', "raw"] + [str(a) for a in argv]


def context_switches(pid):
    """Voluntary context switches of every thread: each is a wake-up."""
    total = 0
    for task in pathlib.Path(f"/proc/{pid}/task").iterdir():
        for line in (task / "status").read_text().splitlines():
            if line.startswith("voluntary_ctxt_switches:"):
                total += int(line.split()[1])
    return total


def key_latency(argv, cwd, answer, keys=50):
    """Median time from a key sent to `answer(key)` arriving, over `keys`."""
    p = Program(argv, cwd)
    try:
        p.drain(0.5)
        times = []
        for i in range(keys):
            key = "abcdefghijklmnop"[i % 16]
            needle = answer(key).encode("cp437")
            start = time.monotonic()
            p.send(key)
            while needle not in p.raw:
                if not p.read(5):
                    raise RuntimeError("the program ended")
            times.append(time.monotonic() - start)
            p.drain(0.01)
        return sorted(times)[len(times) // 2]
    finally:
        p.kill()


def idle_share(bfolio19, door, seconds):
    """Processor share and wake-ups a second at the menu after a download
    export; and peak memory."""
    p = Program([bfolio19, "BFOLIO.CFG", "DOORSYS"], door)
    try:
        p.wait_for("Choose thy Fate")
        p.send("7")
        p.wait_for("Choose a Transfer Protocal..")
        p.send("q")
        p.wait_for("Choose thy Fate")
        p.drain(1.0)
        before, woken, start = p.cpu_ns(), context_switches(p.pid), time.monotonic()
        p.drain(seconds)
        used, spent = p.cpu_ns() - before, time.monotonic() - start
        wakes = (context_switches(p.pid) - woken) / spent
        return used / (spent * 1e9), wakes, p.peak_kib()
    finally:
        p.kill()


def peak_at_first_prompt(argv, door, prompt):
    p = Program(argv, door)
    try:
        p.wait_for(prompt.decode("cp437"))
        return p.peak_kib()
    finally:
        p.kill()


def round_trip(bins, door):
    """Main menu key 3 to the search menu and Q back to the main menu, through
    batrun as the host's batch file runs them; and batrun's peak memory."""
    # The host's batch file: the main program, then whatever it handed over to.
    (door / "BFOLIO.BAT").write_bytes(
        b"BFOLIO19.EXE BFOLIO.CFG DOORSYS\r\nIf Exist Temp.bat Temp.bat\r\n")
    for left in door.iterdir():  # what a killed round left behind
        if left.name.lower() in ("temp.bat", "temp1.bat", "temp.dat", "end.dat"):
            left.unlink()
    p = Program([bins / "batrun", "BFOLIO.BAT"], door, path=bins)
    try:
        p.wait_for("Press [ANY KEY]")  # batrun starts a new call
        p.drain(0.2)
        p.send(" ")
        p.wait_for("Choose thy Fate")
        p.drain(0.2)
        start = time.monotonic()
        p.send("3")
        there = p.wait_for("Quit Search Menu")
        p.drain(0.2)
        back = time.monotonic()
        p.send("q")
        took = (p.wait_for("Choose thy Fate") - back) + (there - start)
        return took, p.peak_kib()  # batrun's own, after running three programs
    finally:
        p.kill()


def searches_beside_deletes(listseek, bfolio19, door, needle, rounds, per_round, victims):
    """Rounds of `per_round` name searches finding nothing by a caller on
    node 1, each timed from Enter to its end message: first with the caller
    on node 2 paused at his main menu, then with him deleting `victims` one
    after another. Gives each round's (undisturbed, disturbed) mean, so that
    both halves of a pair see the same moment of a busy machine."""
    import threading
    seeker = Program([listseek, "BFOLIO.CFG", "DOORSYS"], door, env={"BFOLIO_NODE": "1"})
    deleter = Program([bfolio19, "BFOLIO.CFG", "DOORSYS"], door, env={"BFOLIO_NODE": "2"})
    running, idle, done = threading.Event(), threading.Event(), threading.Event()
    deleted = []

    def delete_loop():
        for name in victims:
            idle.set()
            running.wait()
            if done.is_set():
                return
            idle.clear()
            deleter.send("5")
            deleter.wait_for("Name of BBS you wish to Delete :")
            deleter.send(name + "\r")
            deleter.wait_for("Choose thy Fate")
            deleted.append(name)
        idle.set()

    def search_once():
        took = timed_search(seeker, needle, 0.05)
        seeker.wait_for("ANY KEY")
        seeker.send(" ")
        seeker.wait_for("Quit Search Menu")
        return took

    worker = threading.Thread(target=delete_loop, daemon=True)
    try:
        seeker.wait_for("Quit Search Menu")
        deleter.wait_for("Choose thy Fate")
        worker.start()
        pairs = []
        for _ in range(rounds):
            running.clear()
            idle.wait(60)
            alone = [search_once() for _ in range(per_round)]
            running.set()
            busy = [search_once() for _ in range(per_round)]
            pairs.append((sum(alone) / per_round, sum(busy) / per_round))
        if not deleted:
            raise RuntimeError("the other node deleted nothing")
        return pairs
    finally:
        done.set()
        running.set()
        worker.join(60)
        seeker.kill()
        deleter.kill()
