"""Time limits, the sysop's status line and keys, chat, the shell and the
door's exit, seen from both ends: the sysop's console (the pseudo-terminal
the door runs in) and the caller's line (a second pseudo-terminal)."""

import os
import shutil
import struct
import time

import pytest

from conftest import BIN, Terminal, doorsys_lines, write_config, write_lines
from door_helpers import Caller, close_consoles, pcboard14, wait_until

F3, F5, F8, F10 = "\x1bOR", "\x1b[15~", "\x1b[19~", "\x1b[21~"
ESC = "\x1b"


@pytest.fixture
def door(tmp_path):
    """Starts the probe with a console and a remote caller on DOOR.SYS."""
    started = []

    def start(minutes=60, clock=None, env=None, drop=None, one_key=False):
        write_config(tmp_path, drop_file=drop or "DOOR.SYS")
        if drop is None:
            write_lines(tmp_path / "DOOR.SYS", doorsys_lines(minutes=minutes))
        caller = Caller()
        argv = [BIN / "sessionprobe", "BFOLIO.CFG"]
        full_env = {"DOOR_COM1": caller.path, "SHELL": "/bin/sh"}
        if clock:
            argv = [shutil.which("faketime"), "-f", clock] + argv
            # libfaketime is preloaded ahead of a sanitizer build's runtime.
            full_env["ASAN_OPTIONS"] = "verify_asan_link_order=0"
        if one_key:
            full_env["PROBE_ONEKEY"] = "1"
        full_env.update(env or {})
        console = Terminal(argv, tmp_path, env=full_env, encoding="utf-8")
        started.append((console, caller))
        wait_until(lambda: "Command?" in caller.text(), [console, caller], what="prompt")
        return console, caller

    yield start
    close_consoles(started)


def colour_of(term, text):
    """Foreground and boldness of the first character of `text` on screen."""
    for y, line in enumerate(term.screen.display):
        x = line.find(text)
        if x >= 0:
            char = term.screen.buffer[y][x]
            return char.fg, char.bold
    raise AssertionError(f"{text!r} not on screen")


def row(term, n):
    return term.screen.display[n - 1]


# Each holds at a typed line and at a single-key wait alike.
AT_EVERY_WAIT = pytest.mark.parametrize("one_key", [False, True], ids=["line", "key"])


@AT_EVERY_WAIT
def test_f3_twice_removes_then_shows_the_printer_mark(door, one_key):
    console, caller = door(one_key=one_key)
    wait_until(lambda: "(" in row(console, 24), [console], what="status line")
    # DOOR.SYS turned the printer, the page bell and the caller alarm on.
    assert row(console, 24)[39:45] == "(PBA) "
    console.send(F3)
    wait_until(lambda: row(console, 24)[39:45] == "(BA)  ", [console], what="P removed")
    console.send(F3)
    wait_until(lambda: row(console, 24)[39:45] == "(PBA) ", [console], what="P shown")
    caller.pump()
    assert "Hatchwork" not in caller.text() and "Timeleft" not in caller.text()
    assert row(console, 25).startswith(" Hatchwork 4.0B")


@AT_EVERY_WAIT
def test_f8_sends_the_caller_back_through_the_closing_lines(door, one_key):
    console, caller = door(one_key=one_key)
    console.send(F8)
    status = console.wait_exit(timeout=15)
    caller.pump()
    assert status == 0
    text = caller.text()
    assert "Sysop requested you return to Demo BBS..." in text
    assert "Closing Door . . . Click!" in text
    assert "Returning you to Demo BBS . . . Please wait . . ." in text


def test_colour_code_alone_as_closing_text_gives_two_empty_lines(door):
    console, caller = door(env={"PROBE_EXIT1": "@X07"})
    before = caller.screen.cursor.y
    caller.send("Q\r")
    assert console.wait_exit() == 0
    caller.pump()
    assert "Closing Door" not in caller.text()
    # The answer's own new line, then the two closing lines.
    assert caller.screen.cursor.y == before + 3


@AT_EVERY_WAIT
def test_six_minute_caller_gets_each_warning_once_then_the_end(door, one_key):
    console, caller = door(minutes=6, clock="+0 x20", one_key=one_key)
    deadline = time.monotonic() + 40
    while console.pump(0.05) and time.monotonic() < deadline:
        if int(time.monotonic()) % 3 == 0:
            caller.send("x")  # keeps the keyboard time-out away
            time.sleep(1)
    status = console.wait_exit(timeout=5)
    caller.pump()
    text = caller.text()
    assert status == 0
    for warning in ("You have 5 minutes remaining.", "You have 3 minutes remaining.",
                    "You have 1 minute remaining.", "Sorry, but your time is up!"):
        assert text.count(warning) == 1, text
    assert text.index("5 minutes") < text.index("3 minutes") < text.index("1 minute") \
        < text.index("time is up")


def test_time_left_does_not_jump_at_midnight(door):
    # 23:58 with 4 minutes: 2 left at midnight, the end at 00:02.
    console, caller = door(minutes=4, clock="@2026-12-23 23:58:00 x20")
    wait_until(lambda: row(console, 25)[73:78] == "00:00", [console], timeout=20,
               what="midnight")
    assert row(console, 24)[61:].rstrip() == "Timeleft : 2"
    assert console.wait_exit(timeout=20) == 0
    caller.pump()
    text = caller.text()
    assert text.count("You have 1 minute remaining.") == 1
    assert text.count("Sorry, but your time is up!") == 1
    assert "keyboard time" not in text


def test_chat_shows_both_sides_and_gives_the_minutes_back(door, tmp_path):
    (tmp_path / "PCBOARD.SYS").write_bytes(pcboard14(minutes=60, credit=3))
    # Ten times the speed: 25 s of chat are a little over four minutes, with
    # room for a slow start and a slow machine on either side.
    console, caller = door(drop="PCBOARD.SYS", clock="@2026-12-23 10:00:00 x10")
    wait_until(lambda: "Timeleft" in row(console, 24), [console], what="status line")
    assert row(console, 24)[61:].rstrip() == "Timeleft : 60"
    console.send(F10)
    wait_until(lambda: "Sysop started chat at 10:00" in caller.text()
               and "Hello, JOHN SMITH. This is Sam Sysop." in caller.text(),
               [console, caller], what="chat and its greeting")
    chat_seen = time.monotonic()
    caller.send("hi there")
    console.send("hello")
    wait_until(lambda: "hello" in caller.text() and "hi there" in console.text(),
               [console, caller], what="both sides")
    assert colour_of(caller, "hi there") == ("cyan", True)  # the caller's side
    assert colour_of(caller, "hello") == ("green", True)  # the sysop's side
    time.sleep(max(0.0, 25.0 - (time.monotonic() - chat_seen)))
    console.send(ESC)
    wait_until(lambda: "Sysop ended chat at 10:04" in caller.text(), [console, caller],
               what="end of chat")
    wait_until(lambda: "Command?" in caller.text().split("ended chat")[1], [console, caller],
               what="prompt again")
    console.pump()
    assert row(console, 24)[61:].rstrip() == "Timeleft : 60"
    caller.send("Q\r")
    assert console.wait_exit(timeout=20) == 0
    written = (tmp_path / "PCBOARD.SYS").read_bytes()
    assert struct.unpack_from("<h", written, 78)[0] == 3 + 4


def test_dos_shell_round_trip_restores_the_screen(door, tmp_path):
    # The "shell" keeps a copy of the saved screen and scribbles on the terminal.
    shell = tmp_path / "sysop-shell"
    shell.write_text("#!/bin/sh\ncp HW40.BSV saved.bsv\nprintf '\\033[2Jscribble\\n'\nexit 0\n")
    shell.chmod(0o755)
    console, caller = door(env={"SHELL": str(shell)})
    console.send(F5)
    wait_until(lambda: "Thank you for waiting!" in caller.text(), [console, caller],
               what="return from the shell")
    wait_until(lambda: "Thank you for waiting!" in console.text(), [console], what="repaint")
    saved = (tmp_path / "saved.bsv").read_bytes()
    assert saved[:7] == bytes([0xFD, 0x00, 0xB8, 0, 0, 0xA0, 0x0F]) and len(saved) == 4007
    assert not any(p.name.lower() == "hw40.bsv" for p in tmp_path.iterdir())
    assert "scribble" not in console.text()
    # Row for row, what the saved image held is back on the console.
    cells = saved[7:]
    for r in range(1, 26):
        saved_row = bytes(cells[(r - 1) * 160 + c * 2] for c in range(80)).decode("cp437")
        if "Sysop has exited to DOS" in saved_row:
            assert row(console, r).rstrip() == saved_row.rstrip()


def test_carrier_lost_during_the_closing_dots_still_ends_once(door, tmp_path):
    console, caller = door()
    before = (tmp_path / "DOOR.SYS").stat().st_mtime_ns
    caller.send("Q\r")
    wait_until(lambda: "Closing Door" in console.text(), [console], what="closing dots")
    caller.hangup()
    assert console.wait_exit(timeout=15) == 0
    text = console.text()
    assert text.count("Carrier Dropped...") == 1
    assert text.count("Closing Door") == 1
    assert (tmp_path / "DOOR.SYS").stat().st_mtime_ns > before


def test_run_on_line_gives_the_child_the_callers_line(door):
    console, caller = door(
        env={"PROBE_COMMAND": "echo reading; read word; echo \"got $word\"; exit 4"})
    caller.send("R\r")
    # Typed before the child runs, the word would be the door's to read.
    wait_until(lambda: "reading" in caller.text(), [console, caller], what="child's start")
    caller.send("ping\n")
    wait_until(lambda: "Status 4" in caller.text(), [console, caller], what="child's end")
    assert "got ping" in caller.text()
    assert "got ping" not in console.text()
    caller.send("Q\r")
    assert console.wait_exit() == 0
