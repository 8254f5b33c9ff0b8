"""bfolio19's start-up, main menu, hand-offs and quit path as a remote caller."""

import os
import re
import socket
import subprocess

import pytest

from conftest import BIN, Terminal, doorsys_lines, find_dos_name, write_config, write_lines
from main_helpers import MENU, WAIT, hang_up, start_main, wait_gone

QUIT_LEFTOVERS = ["Active.dat", "Temp.bat", "Temp1.bat", "Temp.dat"]


def assert_quit_path_ran(door_dir):
    assert (door_dir / "End.Dat").read_bytes() == b"END\r\n"
    for name in QUIT_LEFTOVERS:
        assert find_dos_name(door_dir, name) is None, name


def test_first_start_shows_title_and_notice_then_menu(run, door_dir):
    write_lines(door_dir / "END.DAT", ["END"])
    write_lines(door_dir / "temp.bat", ["old hand-off"])
    term = start_main(run, door_dir, returning=False)
    screen = term.text()
    assert "│ O ││ n ││ - ││ L ││ i ││ n ││ e │█│ B ││ B ││ S │█│ L ││ i ││ s ││ t │" in screen
    assert "Boardfolio is a directory of bulletin boards" in screen
    assert find_dos_name(door_dir, "End.Dat") is None
    assert find_dos_name(door_dir, "Temp.bat") is None
    assert MENU not in screen
    term.send(" ")
    term.wait_for(MENU)
    assert re.search(r"Choose thy Fate \(Time Left: \d+\)", term.text())
    assert "[6] Modify BBS Information" in term.text()


def test_returning_start_goes_straight_to_menu_and_keeps_end_dat(run, door_dir):
    term = start_main(run, door_dir)
    assert "Boardfolio is a directory" not in term.text()
    assert "Main Menu" in term.text()
    assert (door_dir / "End.Dat").read_bytes() == b"END\r\n"


def test_unlisted_keys_change_nothing_and_lower_case_q_quits(run, door_dir):
    for name in QUIT_LEFTOVERS[1:]:
        write_lines(door_dir / name, ["x"])
    term = start_main(run, door_dir)
    term.settle(0.2)
    before, raw = term.text(), len(term.raw)
    term.send("X8 \r[")
    term.settle(0.5)
    assert term.text() == before and len(term.raw) == raw
    term.send("q")
    term.wait_for("Boardfolio thanks you for keeping the board list growing!")
    assert term.wait_exit() == 0
    assert_quit_path_ran(door_dir)


def test_carrier_loss_at_the_menu_runs_the_quit_path(run, door_dir):
    for name in QUIT_LEFTOVERS[1:]:
        write_lines(door_dir / name, ["x"])
    term = start_main(run, door_dir)
    hang_up(term)
    wait_gone(term)
    assert_quit_path_ran(door_dir)


@pytest.mark.parametrize("minutes,speed,ending", [
    (500, "x100", "Sorry, but your keyboard time has expired!"),  # 300 s in 3 s
    # Two minutes in four seconds: the one-minute warning's minute lasts two,
    # time enough for a slow build to look at the clock in it.
    (2, "x30", "Sorry, but your time is up!"),
])
def test_an_idle_caller_at_the_menu_is_ended_on_time(door_dir, minutes, speed, ending):
    write_config(door_dir)
    write_lines(door_dir / "DOOR.SYS", doorsys_lines(minutes=minutes))
    write_lines(door_dir / "Active.dat", ["RETURN"])
    term = Terminal(["faketime", "-f", f"+0 {speed}", BIN / "bfolio19", "BFOLIO.CFG", "DOORSYS"],
                    door_dir, env={"DOOR_COM1": "stdio", "ASAN_OPTIONS": "verify_asan_link_order=0"})
    try:
        term.wait_for(MENU)
        if minutes == 2:
            term.wait_for("You have 1 minute remaining.", timeout=30)
        term.wait_for(ending, timeout=30)
        assert term.wait_exit(timeout=15) == 0
    finally:
        term.close()
    assert_quit_path_ran(door_dir)


def test_a_caller_lost_in_another_program_gets_the_quit_path(door_dir):
    # Handed back by the search program after the carrier dropped: the line
    # is already dead when the main program starts.
    for name in QUIT_LEFTOVERS:
        write_lines(door_dir / name, ["x"])
    line, peer = socket.socketpair()
    peer.close()
    with line:
        env = dict(os.environ, DOOR_COM1=f"fd:{line.fileno()}")
        done = subprocess.run([BIN / "bfolio19", "BFOLIO.CFG", "DOORSYS"], cwd=door_dir, env=env,
                              pass_fds=(line.fileno(),), stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=10)
    assert done.returncode == 0
    assert_quit_path_ran(door_dir)


SEARCH = b"LISTSEEK.EXE BFOLIO.CFG DOORSYS\r\nIf Exist End.dat goto End\r\nBFOLIO.BAT\r\n\r\n:End\r\n"
ADD = (b"LISTEDIT.EXE BFOLIO.CFG DOORSYS\r\nIf Exist End.Dat goto End \r\nBFOLIO.BAT\r\n\r\n"
       b":End\r\n")
MODIFY = (b"LISTEDIT.EXE BFOLIO.CFG DOORSYS\r\nIf Exist End.Dat goto End1\r\n"
          b"If Exist Temp1.bat goto Temp\r\nGoto End\r\n\r\n:Temp\r\nTemp1.bat\r\n\r\n:End\r\n"
          b"BFOLIO.BAT\r\n\r\n:End1\r\n")


@pytest.mark.parametrize("key,temp_bat,active,end_dat", [
    ("3", SEARCH, b"RETURN\r\n", True),   # Active.dat and End.Dat left as they were
    ("4", ADD, b"ADD\r\n", False),
    ("6", MODIFY, b"EDIT\r\n", False),
])
def test_hand_offs_write_their_files_and_end_silently(run, door_dir, key, temp_bat, active,
                                                      end_dat):
    term = start_main(run, door_dir)
    term.settle(0.2)
    shown = len(term.raw)
    term.send(key)
    assert term.wait_exit() == 0
    assert (door_dir / "Temp.bat").read_bytes() == temp_bat
    assert (door_dir / "Active.dat").read_bytes() == active
    assert (find_dos_name(door_dir, "End.Dat") is not None) == end_dat
    assert b"Boardfolio thanks" not in bytes(term.raw[shown:])
