"""The caller hangs up anywhere in the three programs, the host drops the
line or signals batrun: the chain of programs stops, End.Dat is left
holding END, the list is untouched, the drop file is written back, and the
next call on the node starts at the title screen with no hand-off file of
the old call steering it."""

import signal
import time

import pytest

from door_helpers import KIND, MAIN_MENU, WAIT, hang_up, install_door, press
from door_helpers import sample_boards, start_door, wait_gone

# where the caller is when the line drops: the keys from the main menu, each
# with what the program shows once it waits there
PLACES = {
    "main menu": [],
    "main menu after a search": [("3", "Search Menu"), ("Q", MAIN_MENU)],
    "short-list pause": [("1", WAIT)],
    "extended view": [("2", "Forward 1 BBS")],
    "delete prompt": [("5", "Name of BBS you wish to Delete")],
    "protocol menu": [("7", "Choose a Transfer Protocal")],
    "search menu": [("3", "Search Menu")],
    "add dialogue": [("4", "What is the BBS number?")],
}
CASES = [(place, "line") for place in PLACES] + [
    ("main menu after a search", "signal"), ("search menu", "signal"),
    ("add dialogue", "signal")]


def node_is_clean(door):
    names = {p.name.upper(): p for p in door.iterdir()}
    assert names["END.DAT"].read_bytes() == b"END\r\n"
    left = {"ACTIVE.DAT", "TEMP1.BAT", "TEMP.DAT"} & names.keys()
    assert not left, left


@pytest.mark.parametrize("place,how", CASES)
def test_a_call_ended_anywhere_leaves_the_node_clean(place, how, tmp_path):
    kind = KIND["doorsys"]
    door = install_door(tmp_path, kind, boards=sample_boards())
    before = (door / "List.dat").read_bytes()
    term = start_door(door, kind)
    try:
        term.wait_for(WAIT, timeout=15)
        press(term, " ", MAIN_MENU)
        for keys, shown in PLACES[place]:
            press(term, keys, shown)
        term.settle(0.2)
        if how == "line":
            hang_up(term)
        else:
            term.child.kill(signal.SIGHUP)  # the host's hang-up, to batrun
        signalled = time.monotonic()
        assert wait_gone(term, timeout=20) == 0
        if how == "signal":
            assert time.monotonic() - signalled < 2.5
    finally:
        term.close()
    node_is_clean(door)
    assert (door / "List.dat").read_bytes() == before
    assert kind.minutes_left((door / "DOOR.SYS").read_bytes()) in (59, 60)
    # The next call on the node (the first one's terminal stays referenced:
    # its descriptor number may be the new one's).
    (door / kind.file_name).write_bytes(kind.make())
    following = start_door(door, kind)
    try:
        following.wait_for(WAIT, timeout=15)
        assert MAIN_MENU not in following.text()
    finally:
        following.close()


def test_a_call_killed_between_two_hand_offs_does_not_steer_the_next(tmp_path):
    kind = KIND["doorsys"]
    door = install_door(tmp_path, kind, boards=sample_boards())
    # What a call killed while the search program started leaves behind.
    for name, text in [("Active.dat", b"RETURN\r\n"), ("Temp1.bat", b"Xu_modem.bat\r\n"),
                       ("Temp.dat", b" 1 \r\n 0 \r\n 0 \r\nX.ANS\r\n"),
                       ("Temp.bat", b"LISTSEEK.EXE BFOLIO.CFG DOORSYS\r\n")]:
        (door / name).write_bytes(text)
    term = start_door(door, kind)
    try:
        term.wait_for(WAIT, timeout=15)
        press(term, " ", MAIN_MENU)
        press(term, "Q", "")
        assert wait_gone(term) == 0
    finally:
        term.close()
    node_is_clean(door)
    assert not any(p.name.upper() == "TEMP.BAT" for p in door.iterdir())
