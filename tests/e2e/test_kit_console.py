"""The kit with both keyboards and both screens: the sysop's console on the
program's terminal, the caller on a second pseudo-terminal named by
DOOR_COM1 as a tty path."""

import os
import time

import pyte
import pytest

from conftest import BIN, Terminal


class CallerLine:
    """The caller's end of the line: the master side of a pty, through pyte."""

    def __init__(self):
        self.master, slave = os.openpty()
        self.path = os.ttyname(slave)
        self.slave = slave  # kept open until the door has opened the line
        self.screen = pyte.Screen(80, 25)
        self.stream = pyte.Stream(self.screen)
        self.raw = bytearray()

    def pump(self, timeout=0.05):
        import select
        ready, _, _ = select.select([self.master], [], [], timeout)
        if ready:
            try:
                data = os.read(self.master, 65536)
            except OSError:
                return
            self.raw.extend(data)
            self.stream.feed(data.decode("cp437").replace("\x0c", ""))

    def text(self):
        return "\n".join(l.rstrip() for l in self.screen.display)

    def wait_for(self, needle, timeout=10):
        deadline = time.monotonic() + timeout
        while needle not in self.text():
            assert time.monotonic() < deadline, f"{needle!r} not on caller screen:\n{self.text()}"
            self.pump()
        return self

    def send(self, data):
        os.write(self.master, data.encode("cp437"))

    def hang_up(self):
        os.close(self.slave)
        os.close(self.master)


@pytest.fixture
def both(tmp_path):
    started = []

    def start(*scene):
        line = CallerLine()
        console = Terminal([BIN / "kitprobe", "BFOLIO.CFG", *scene], tmp_path,
                           env={"DOOR_COM1": line.path, "TERM": "xterm", "LANG": "C.UTF-8"},
                           encoding="utf-8")
        started.append((console, line))
        return console, line

    yield start
    for console, line in started:
        console.close()


def test_console_and_caller_show_the_same_coloured_screen(both):
    console, line = both("colours", "wait")
    line.wait_for("Enter?")
    console.wait_for("Enter?")
    for row in range(4):
        assert console.lines()[row].rstrip() == line.screen.display[row].rstrip()
    local, remote = console.screen.buffer[0][0], line.screen.buffer[0][0]
    assert (local.fg, local.bg) == (remote.fg, remote.bg) == ("white", "blue")
    line.send("\r")
    assert console.wait_exit() == 0


def test_a_console_key_replaces_the_callers_byte(both):
    console, line = both("keys", "late")
    line.wait_for("Keys:")
    line.send("A")
    console.send("B")
    line.wait_for("key 66")
    console.send("q")
    line.wait_for("key 113")
    assert "key 65" not in line.text()
    assert console.wait_exit() == 0


def test_console_function_keys_arrive_as_zero_and_scan_code(both):
    console, line = both("keys")
    line.wait_for("Keys:")
    console.send("\x1bOR")  # F3
    line.wait_for("key 0 61")
    line.send("q")
    assert console.wait_exit() == 0


def test_carrier_loss_is_reported_on_the_console_only(both):
    console, line = both("line", "0")
    line.wait_for("Answer?")
    line.hang_up()
    console.wait_for("Carrier Dropped...")
    assert console.wait_exit() == 0
    row = next(i for i, l in enumerate(console.lines()) if l.startswith("Carrier Dropped"))
    assert console.lines()[row - 1].startswith("Answer?")  # the empty line ends the prompt's
    assert console.screen.buffer[row][0].fg == "red"


def test_console_typing_reaches_input_line(both):
    console, line = both("line", "3")
    line.wait_for("Answer?")
    console.send("xyzw\r")
    line.wait_for("[xyz]")
    console.wait_for("Answer? xyz")
    assert console.wait_exit() == 0


def test_the_sysop_can_answer_and_stop_a_file_display(both, tmp_path):
    (tmp_path / "SIXTY.TXT").write_bytes(b"".join(b"Line %02d\r\n" % n for n in range(1, 61)))
    console, line = both("show", "SIXTY.TXT", "1", "0")
    line.wait_for("More [Y]es")
    console.send("y ")
    line.wait_for("Shown.")
    assert b"Line 25" in line.raw and b"Line 26" not in line.raw
    assert console.wait_exit() == 0


def test_the_console_shows_an_ansi_advertisement_as_the_caller_sees_it(both, tmp_path):
    (tmp_path / "AD_1").write_bytes(
        b"\x1b[2J\x1b[1;33;44mYellow on blue\x1b[0m\r\n\x1b[5;10H\x1b[32mAt five, ten"
        b"\x1b7\x1b[1;60HCorner\x1b8!\r\n")
    console, line = both("show", "AD_1", "0", "0")
    line.wait_for("Shown.")
    console.wait_for("Shown.")
    for row in range(6):
        assert console.lines()[row].rstrip() == line.screen.display[row].rstrip(), row
    assert console.lines()[4].rstrip() == "         At five, ten!"
    assert "\u2190" not in console.text()  # no ESC shown as an arrow
    local, remote = console.screen.buffer[0][0], line.screen.buffer[0][0]
    assert (local.fg, local.bg, local.bold) == (remote.fg, remote.bg, remote.bold) \
        == ("brown", "blue", True)
    assert console.wait_exit() == 0


def test_the_last_lines_stay_on_the_console_after_the_door_ends(both):
    console, line = both("colours", "wait")
    line.wait_for("Enter?")
    line.send("bye\r")
    assert console.wait_exit() == 0
    # The terminal has its own screen back (curses used the alternate one),
    # with the door's lines on it in their colours.
    assert b"\x1b[?1049l" in console.raw
    lines = [l.rstrip() for l in console.lines()]
    assert lines[0] == "Bright on blue grey"
    assert lines.index("Enter? bye") < lines.index("Probe done.")
    assert console.screen.buffer[0][0].bg == "blue"
