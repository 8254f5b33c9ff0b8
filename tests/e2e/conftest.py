"""Shared harness for the end-to-end tests.

A test runs the real programs in a pseudo-terminal, the way a host BBS or a
sysop's console does, and reads what arrives through a terminal emulator
(pyte). A remote caller's bytes are code page 437 with ANSI sequences, the
console's are UTF-8 from ncurses. The helpers below also build door
directories: the configuration file, drop files and List.dat records.
"""

import copy
import os
import pathlib
import re
import shutil
import struct
import time

import pexpect
import pyte
import pytest

REPO = pathlib.Path(__file__).resolve().parents[2]
BIN = pathlib.Path(os.environ.get("BF_BIN", REPO / "build" / "bin"))
DOORDIR = REPO / "doordir"


class Terminal:
    """One program in a pseudo-terminal, rendered by pyte."""

    def __init__(self, argv, cwd, env=None, encoding="cp437", cols=80, rows=25):
        self.screen = pyte.Screen(cols, rows)
        self.stream = pyte.Stream(self.screen)
        self.encoding = encoding
        self.raw = bytearray()
        full_env = dict(os.environ)
        full_env.setdefault("TERM", "xterm")
        full_env.update(env or {})
        self.child = pexpect.spawn(
            str(argv[0]), [str(a) for a in argv[1:]], cwd=str(cwd), env=full_env,
            dimensions=(rows, cols), echo=False)
        self.cwd = pathlib.Path(cwd)

    # Reading -------------------------------------------------------------

    def _feed(self, data):
        # A BBS terminal clears the screen on a form feed; pyte would take it
        # as a line feed. The console's alternate screen (curses' own, left
        # at its end) is xterm's, which pyte does not have.
        self.raw.extend(data)
        text = data.decode(self.encoding, errors="replace")
        for piece in re.split(r"(\x1b\[\?1049[hl])", text):
            if piece == "\x1b[?1049h":
                self.saved = (copy.deepcopy(self.screen.buffer), self.screen.cursor.x,
                              self.screen.cursor.y)
                self.screen.erase_in_display(2)
            elif piece == "\x1b[?1049l":
                if getattr(self, "saved", None):
                    buffer, x, y = self.saved
                    self.screen.buffer.clear()
                    self.screen.buffer.update(buffer)
                    self.screen.dirty.update(range(self.screen.lines))
                    self.screen.cursor_position(y + 1, x + 1)
                    self.saved = None
            else:
                self._feed_text(piece)

    def _feed_text(self, text):
        parts = text.split("\x0c")
        for i, part in enumerate(parts):
            if i:
                self.screen.erase_in_display(2)
                self.screen.cursor_position()
            self.stream.feed(part)

    def pump(self, timeout=0.05):
        """Reads whatever has arrived; False once the program has ended."""
        try:
            data = self.child.read_nonblocking(65536, timeout=timeout)
        except pexpect.TIMEOUT:
            return True
        except pexpect.EOF:
            return False
        self._feed(data)
        return True

    def lines(self):
        return list(self.screen.display)

    def text(self):
        return "\n".join(line.rstrip() for line in self.screen.display)

    def flat(self):
        """The screen as one string, rows run together: finds wrapped text."""
        return "".join(self.screen.display)

    def shows(self, needle):
        return needle in self.text() or needle in self.flat()

    def wait_for(self, needle, timeout=10):
        """Waits until `needle` is on the screen; fails with the screen shown."""
        deadline = time.monotonic() + timeout
        while not self.shows(needle):
            if time.monotonic() > deadline or not self.pump():
                if self.shows(needle):
                    break
                raise AssertionError(
                    f"{needle!r} not on screen; screen was:\n{self.text()}")
        return self

    def wait_raw(self, needle, timeout=10):
        """Waits until the raw byte stream holds `needle` (bytes)."""
        deadline = time.monotonic() + timeout
        while needle not in self.raw:
            if time.monotonic() > deadline or not self.pump():
                if needle in self.raw:
                    break
                raise AssertionError(f"{needle!r} never arrived; got {bytes(self.raw[-400:])!r}")
        return self

    def settle(self, quiet=0.3, timeout=5):
        """Reads until nothing has arrived for `quiet` seconds."""
        deadline = time.monotonic() + timeout
        last = len(self.raw)
        still = time.monotonic()
        while time.monotonic() < deadline:
            if not self.pump(0.05):
                return self
            if len(self.raw) != last:
                last, still = len(self.raw), time.monotonic()
            elif time.monotonic() - still >= quiet:
                return self
        return self

    # Writing -------------------------------------------------------------

    def send(self, keys):
        if isinstance(keys, str):
            keys = keys.encode("cp437")
        self.child.send(keys)
        return self

    def enter(self, text=""):
        return self.send(text + "\r")

    # Ending --------------------------------------------------------------

    def wait_exit(self, timeout=10):
        """Waits for the program to end and returns its exit status."""
        deadline = time.monotonic() + timeout
        while self.pump(0.05):
            if time.monotonic() > deadline:
                raise AssertionError(f"program still running; screen:\n{self.text()}")
        self.child.close()
        if self.child.signalstatus is not None:
            return -self.child.signalstatus
        return self.child.exitstatus

    def hangup(self):
        """Drops the line as a host does when the caller hangs up."""
        self.child.close(force=False)

    def close(self):
        if self.child.isalive():
            self.child.terminate(force=True)


def hang_up(term):
    """The caller drops the line: the host closes its side of the pty and
    sends nothing (Terminal.hangup also signals the program, as pexpect's
    close does)."""
    os.close(term.child.child_fd)
    term.child.child_fd = -1


def wait_gone(term, timeout=15):
    """Waits for a program that needs no more reading to end; its status."""
    deadline = time.monotonic() + timeout
    while term.child.isalive() and time.monotonic() < deadline:
        time.sleep(0.02)
    assert not term.child.isalive(), "the door did not end"
    return term.child.exitstatus


# Door directories ----------------------------------------------------------

CRLF = b"\r\n"


def write_lines(path, lines):
    data = b"".join((l.encode("cp437") if isinstance(l, str) else l) + CRLF for l in lines)
    pathlib.Path(path).write_bytes(data)


def doorsys_lines(name="JOHN SMITH", port="COM1:", rate=38400, minutes=60, graphics="GR",
                  node=1, city="Springfield, IL", security=100):
    """The 31 lines of a DOOR.SYS drop file."""
    return [port, str(rate), "8", str(node), "N", "Y", "Y", "Y", "Y", name, city,
            "217-555-1212", "217-555-1313", "SECRET", str(security), "12", "12/01/26",
            str(minutes * 60), str(minutes), graphics, "24", "N", "1,2,3", "1", "12/31/99",
            "7", "Z", "3", "4", "120", "9999"]


def write_config(door_dir, drop_file="DOOR.SYS", board="Demo BBS", sysop=("Sam", "Sysop"),
                 fifth="YES"):
    lines = [str(pathlib.Path(door_dir) / drop_file), board, sysop[0], sysop[1]]
    if fifth is not None:
        lines.append(fifth)
    write_lines(pathlib.Path(door_dir) / "BFOLIO.CFG", lines)


RECORD = struct.Struct("<h40s40s30s30s14s30s20shhhh7s30s77s77s77s17s"
                       + "30s" * 5 + "19s" * 5 + "h")
assert RECORD.size == 746
FIELDS = (["RecordNumber", "Owner", "Address", "BbsSysop", "BbsName", "BbsNumber",
           "BbsCoSysop", "Location", "AccessKind", "CostKind", "AudienceKind", "NodeKind",
           "MaxBaud", "Software", "Description1", "Description2", "Description3", "Hours"]
          + [f"NetworkName{i}" for i in range(1, 6)]
          + [f"NodeNumber{i}" for i in range(1, 6)] + ["HasAdvert"])


_FORMATS = RECORD.format[1:].replace("s", "s ").replace("h", "h ").split()


def _fit(value, width):
    if isinstance(value, str):
        value = value.encode("cp437")
    return value[:width].ljust(width, b" ")


def board(number, name, **fields):
    """A 746-byte record with sensible defaults; text fields are blank-filled."""
    values = {
        "RecordNumber": number, "Owner": "JOHN SMITH", "Address": b"\0" * 40,
        "BbsSysop": "Sam Sysop", "BbsName": name, "BbsNumber": "(217)555-0100",
        "BbsCoSysop": "Unknown", "Location": "Springfield, IL", "AccessKind": 1,
        "CostKind": 1, "AudienceKind": 1, "NodeKind": 1, "MaxBaud": "28800",
        "Software": "Renegade", "Description1": "A friendly board.", "Description2": "",
        "Description3": "", "Hours": "24 hours",
        "NetworkName1": "FidoNet", "NodeNumber1": "1:123/456",
    }
    for i in range(2, 6):
        values[f"NetworkName{i}"] = "No Network"
        values[f"NodeNumber{i}"] = b"\0" * 19
    values["HasAdvert"] = 0
    values.update(fields)
    packed = []
    for field, fmt in zip(FIELDS, _FORMATS):
        v = values[field]
        if fmt == "h":
            packed.append(int(v))
        elif isinstance(v, bytes) and v.strip(b"\0") == b"":
            packed.append(v.ljust(int(fmt[:-1]), b"\0"))  # zero bytes stay zero
        else:
            packed.append(_fit(v, int(fmt[:-1])))
    return RECORD.pack(*packed)


def write_list(door_dir, records, name="List.dat"):
    pathlib.Path(door_dir, name).write_bytes(b"".join(records))


def read_list(door_dir, name="List.dat"):
    """The records of a list file as dicts of bytes and ints."""
    data = pathlib.Path(door_dir, name).read_bytes()
    out = []
    for off in range(0, len(data) - len(data) % 746, 746):
        out.append(dict(zip(FIELDS, RECORD.unpack_from(data, off))))
    return out


def find_dos_name(door_dir, name):
    """The entry of `door_dir` that matches a DOS name ignoring case, or None."""
    for entry in pathlib.Path(door_dir).iterdir():
        if entry.name.lower() == name.lower():
            return entry
    return None


# Fixtures ------------------------------------------------------------------


@pytest.fixture
def door_dir(tmp_path):
    """An empty door directory with a BFOLIO.CFG naming DOOR.SYS."""
    write_config(tmp_path)
    write_lines(tmp_path / "DOOR.SYS", doorsys_lines())
    return tmp_path


@pytest.fixture
def run():
    """Starts programs; every one still running is killed at the end of the test."""
    started = []

    def start(program, door_dir, *args, remote=True, env=None, encoding=None):
        argv = [BIN / program if not os.path.isabs(str(program)) else program,
                "BFOLIO.CFG", *args]
        extra = {"DOOR_COM1": "stdio"} if remote else {}
        extra.update(env or {})
        term = Terminal(argv, door_dir, env=extra,
                        encoding=encoding or ("cp437" if remote else "utf-8"))
        started.append(term)
        return term

    yield start
    for term in started:
        term.close()
