"""The sysop's console: the local screen painted by ncurses on a terminal.

consoleprobe paints a fixed screen (bright white on blue, blinking yellow on
red, code page 437 art, a black-on-grey status row) and then shows each key
it reads as hexadecimal bytes.
"""

import re
import subprocess
import time

import pytest

from conftest import BIN, Terminal

SGR = re.compile(rb"\x1b\[([0-9;]*)m")


def probe(tmp_path, term):
    t = Terminal([BIN / "consoleprobe"], tmp_path, env={"TERM": term, "LANG": "C.UTF-8"},
                 encoding="utf-8")
    return t.wait_for("ready").settle()


@pytest.fixture
def started():
    terms = []
    yield terms
    for t in terms:
        t.close()


def sgr_params(raw):
    return [set(m.group(1).split(b";")) for m in SGR.finditer(raw)]


@pytest.mark.parametrize("term, bright_code", [("xterm-256color", b"97"), ("xterm", b"1")])
def test_paints_text_art_and_colours(tmp_path, started, term, bright_code):
    t = probe(tmp_path, term)
    started.append(t)
    lines = t.lines()
    assert lines[0].startswith("Bright white on blue")
    assert lines[2].startswith("Art: █═░─ ☺")
    assert lines[24].startswith(" Status row")
    assert "mono" not in t.text()
    bright = t.screen.buffer[0][0]
    assert (bright.fg, bright.bg, bright.bold) == ("white", "blue", True)
    blink = t.screen.buffer[1][0]
    assert (blink.fg, blink.bg) == ("brown", "red")
    status = t.screen.buffer[24][5]
    assert (status.fg, status.bg) == ("black", "white")
    params = sgr_params(bytes(t.raw))
    assert any(bright_code in p for p in params)  # 16 colours: aixterm bright; 8: bold
    assert any(b"5" in p for p in params)  # blink
    # The cursor sits at window 1's cursor, below "ready".
    assert (t.screen.cursor.y, t.screen.cursor.x) == (4, 0)


def test_monochrome_terminal_gets_no_colours(tmp_path, started):
    t = probe(tmp_path, "vt100")
    started.append(t)
    assert "mono" in t.text()
    assert not any(p & {b"34", b"44", b"41", b"47", b"30"} for p in sgr_params(bytes(t.raw)))
    assert t.screen.buffer[24][5].reverse  # the grey status row
    assert t.screen.buffer[0][0].bold  # bright foreground


def test_only_changed_cells_are_sent(tmp_path, started):
    t = probe(tmp_path, "xterm-256color")
    started.append(t)
    before = len(t.raw)
    t.send("c").wait_for("bright white on blue").settle()
    assert t.lines()[0].startswith("bright white on blue")
    assert len(t.raw) - before < 40  # one cell and a cursor move, not a screen


KEYS = [
    (b"\x1bOR", "00 3D"),  # F3
    (b"\x1bOS", "00 3E"),  # F4
    (b"\x1b[15~", "00 3F"),  # F5
    (b"\x1b[18~", "00 41"),  # F7
    (b"\x1b[19~", "00 42"),  # F8
    (b"\x1b[21~", "00 44"),  # F10
    (b"\x1bx", "00 2D"),  # Alt-X
    (b"\x1bn", "00 31"),  # Alt-N
    (b"\x1b", "1B"),  # ESC alone
    (b"\r", "0D"),
    (b"\x7f", "08"),
    ("é".encode(), "82"),
    (b"A", "41"),
]


def test_keys_arrive_in_the_pc_form(tmp_path, started):
    t = probe(tmp_path, "xterm-256color")
    started.append(t)
    for i, (keys, shown) in enumerate(KEYS):
        t.send(keys)
        t.wait_for("key: " + shown)
        t.settle(quiet=0.05)
        assert t.lines()[4 + i].rstrip() == "key: " + shown, keys
    # A lone ESC is not held back waiting for a key behind it.
    row = 4 + len(KEYS)
    sent = time.monotonic()
    t.send(b"\x1b")
    while t.lines()[row].rstrip() != "key: 1B" and time.monotonic() - sent < 2:
        t.pump(0.01)
    assert time.monotonic() - sent < 0.5


def test_suspend_gives_the_terminal_back_and_resume_repaints(tmp_path, started):
    t = probe(tmp_path, "xterm-256color")
    started.append(t)
    t.send("r").wait_for("resumed").settle()
    assert "the shell runs here" not in t.text()
    assert t.lines()[0].startswith("Bright white on blue")
    assert t.lines()[24].startswith(" Status row")
    t.send("q")
    assert t.wait_exit() == 0
    assert b"closed" in t.raw
    # endwin left the alternate screen and the keypad mode behind it.
    raw = bytes(t.raw)
    tail = raw[raw.rindex(b"resumed", 0, raw.rindex(b"\x1b[?1049l")):]
    assert b"\x1b[?1049l" in tail and b"\x1b>" in tail


@pytest.mark.parametrize("prefix, env", [
    (["/usr/bin/env", "-u", "TERM"], {}),
    ([], {"TERM": "no-such-terminal"}),
    ([], {"TERM": "dumb"}),  # cannot place the cursor
])
def test_no_console_without_a_usable_terminal(tmp_path, started, prefix, env):
    t = Terminal([*prefix, BIN / "consoleprobe"], tmp_path, env=env, encoding="utf-8")
    started.append(t)
    assert t.wait_exit() == 3
    assert "no console" in t.text()


def test_no_console_when_stdin_is_not_a_terminal(tmp_path):
    done = subprocess.run([BIN / "consoleprobe"], stdin=subprocess.DEVNULL, capture_output=True,
                          env={"TERM": "xterm"}, cwd=tmp_path, timeout=10)
    assert (done.returncode, done.stderr) == (3, b"no console\n")
