"""A caller on the door's line never gets the sysop's console: not when the
host's drop file says "local" while DOOR_COM1 names his line, and not when
the line named is the door's own terminal. His terminal's F5, F10 and Alt-X
are bytes on the line, never the sysop's shell, chat or exit toggle."""

import pytest

from conftest import BIN, Terminal, board, doorsys_lines, write_config, write_lines, write_list
from door_helpers import (MAIN_MENU, WAIT, crlf, install_door, pcboard12, pcboard14,
                          press, start_door)

# The caller's terminal is a VT100: its function keys send ESC O and a
# letter, none of which the main menu takes.
F5, F10, ALT_X = "\x1bOt", "\x1bOx", "\x1bx"


def pcboard14_local(name, **_):
    rec = bytearray(pcboard14(name=name))
    rec[125:126] = b"0"
    return bytes(rec)


def pcboard12_local(name, **_):
    rec = bytearray(pcboard12(name=name))
    rec[10:14] = b"LOCA"
    return bytes(rec)


def dorinfo_local(name, **_):
    first, last = name.split(" ", 1)
    return crlf(["Demo BBS", "SAM", "SYSOP", "COM0", "0 BAUD,N,8,1", "0", first, last,
                 "Springfield, IL", "1", "100", "60"])


def callinfo_local(name, **_):
    return crlf([name, "5", "Springfield, IL", "100", "60", "COLOR", "SECRET", "7",
                 "2", "10:30", "XYZ", "1", "5", "2.5", "1000", "100", "217-555-1212",
                 "01/02/26", "EXPERT", "Z", "EXTRA", "42", "24", "3", "5", "6", "8", "LOCAL",
                 "COM0"])


def door32_local(name, **_):
    return crlf(["0", "-1", "38400", "Demo BBS", "1", name, "JOHN", "100", "60", "1", "1"])


class Local:
    """A drop file of one kind that says the caller sits at the console."""

    def __init__(self, ident, file_name, make, word=None):
        self.ident, self.file_name, self.make = ident, file_name, make
        self.word, self.word_in_batch = word, word is not None

    def __repr__(self):
        return self.ident


LOCAL_KINDS = [
    Local("pcboard14", "PCBOARD.SYS", pcboard14_local),
    Local("pcboard12", "PCBOARD.SYS", pcboard12_local, word="PCB121"),
    Local("doorsys", "DOOR.SYS", lambda name, **_: crlf(doorsys_lines(name=name, port="COM0:"))),
    Local("dorinfo", "DORINFO1.DEF", dorinfo_local),
    Local("callinfo", "CALLINFO.BBS", callinfo_local),
    Local("door32", "DOOR32.SYS", door32_local),
]


@pytest.fixture
def sysop_shell(tmp_path):
    """A $SHELL that leaves a mark when anybody gets it."""
    shell = tmp_path / "shell"
    shell.write_text(f"#!/bin/sh\ntouch {tmp_path / 'SHELL-RAN'}\n")
    shell.chmod(0o755)
    return shell


def sysop_keys_do_nothing(term, tmp_path):
    """At the main menu the caller's F5, F10 and Alt-X change nothing, and
    q still ends the call."""
    term.settle(0.2)
    for key in (F5, F10, ALT_X):
        term.send(key)
        term.settle(0.3)
    assert not (tmp_path / "SHELL-RAN").exists()
    shown = bytes(term.raw)
    for sysop_only in (b"Local", b"Sysop has exited", b"Sysop started chat"):
        assert sysop_only not in shown, sysop_only
    term.send("q")
    assert term.wait_exit(timeout=15) == 0


@pytest.mark.parametrize("kind", LOCAL_KINDS, ids=repr)
def test_a_local_drop_file_on_a_named_line_is_a_remote_call(kind, tmp_path, sysop_shell):
    door_dir = tmp_path / "door"
    door_dir.mkdir()
    install_door(door_dir, kind, boards=[board(1, "The Pit")])
    term = start_door(door_dir, kind, env={"TERM": "vt100", "SHELL": str(sysop_shell)})
    try:
        term.wait_for(WAIT, timeout=15)
        press(term, " ", MAIN_MENU)
        sysop_keys_do_nothing(term, tmp_path)
    finally:
        term.close()


@pytest.mark.parametrize("line", ["$(tty)", "/dev/tty"])
def test_a_line_that_is_the_doors_own_terminal_gets_no_console(line, tmp_path, sysop_shell):
    door_dir = tmp_path / "door"
    door_dir.mkdir()
    install_door(door_dir, boards=[board(1, "The Pit")])
    term = Terminal(["sh", "-c", f'DOOR_COM1={line} exec "$0" BFOLIO.BAT', BIN / "batrun"],
                    door_dir, env={"TERM": "vt100", "SHELL": str(sysop_shell)})
    try:
        term.wait_for(WAIT, timeout=15)
        press(term, " ", MAIN_MENU)
        sysop_keys_do_nothing(term, tmp_path)
    finally:
        term.close()


def test_the_local_upload_shell_is_not_offered_on_the_callers_line(run, door_dir, sysop_shell):
    # listedit on a COM0 DOOR.SYS with the caller on stdio: his upload is a
    # remote one, never "drop to dos".
    write_config(door_dir, fifth="YES")
    write_lines(door_dir / "DOOR.SYS", doorsys_lines(port="COM0:", name="SAM SYSOP"))
    write_list(door_dir, [board(1, "Starbase BBS", HasAdvert=0)])
    write_lines(door_dir / "Active.dat", ["EDIT"])
    term = run("listedit", door_dir, "DOORSYS", env={"SHELL": str(sysop_shell)})
    term.wait_for("Name of BBS you wish to Edit?").enter("Starbase BBS")
    term.wait_for("Choose thy Fate").send("U")
    term.wait_for("Do you wish to upload an ANSI advertisement screen?").send("Y")
    term.wait_for("What is the Filename of the Screen?")
    assert "drop to dos" not in term.text()
    assert not (door_dir / "SHELL-RAN").exists()
