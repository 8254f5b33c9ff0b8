"""The caller hangs up inside each of the three programs: the chain of
programs stops, End.Dat is left holding END, the list is untouched and the
drop file is written back. In the main program the quit path runs; in the
other two the door kit ends the program from inside its input, which leaves
the last hand-off files for the next call to find."""

import pytest

from door_helpers import KIND, MAIN_MENU, WAIT, end_of_run_files, hang_up, install_door, press
from door_helpers import sample_boards, start_door, wait_gone

# where the caller is when the line drops: keys from the main menu, and
# what the program shows once it waits there
PLACES = {
    "bfolio19": ("", MAIN_MENU),
    "listseek": ("3", "Search Menu"),
    "listedit": ("4", "What is the BBS number?"),
}


@pytest.mark.parametrize("program", PLACES)
def test_lost_carrier_ends_the_call_tidily(program, tmp_path):
    kind = KIND["doorsys"]
    door = install_door(tmp_path, kind, boards=sample_boards())
    before = (door / "List.dat").read_bytes()
    term = start_door(door, kind)
    try:
        term.wait_for(WAIT, timeout=15)
        press(term, " ", MAIN_MENU)
        keys, shown = PLACES[program]
        if keys:
            press(term, keys, shown)
        term.settle(0.2)
        hang_up(term)
        assert wait_gone(term, timeout=20) == 0
    finally:
        term.close()
    if program == "bfolio19":
        end_of_run_files(door)
    assert (door / "End.Dat").read_bytes() == b"END\r\n"
    assert (door / "List.dat").read_bytes() == before
    assert kind.minutes_left((door / "DOOR.SYS").read_bytes()) in (59, 60)
