"""The sysop at the console while a remote caller sits at the main menu: the
function keys work there as at any typed prompt, and none of them picks a
menu entry (Alt-N's scan code is the code of "1")."""

import pytest

from conftest import BIN, Terminal, doorsys_lines, find_dos_name, write_config, write_lines
from door_helpers import Caller, close_consoles, wait_until, sample_boards
from conftest import write_list

F3, F8, F10, ALT_N, ALT_X, ESC = "\x1bOR", "\x1b[19~", "\x1b[21~", "\x1bn", "\x1bx", "\x1b"
MENU = "Choose thy Fate"


@pytest.fixture
def at_menu(tmp_path):
    started = []

    def start(program="bfolio19", shown=MENU):
        write_config(tmp_path)
        write_lines(tmp_path / "DOOR.SYS", doorsys_lines())
        write_list(tmp_path, sample_boards())
        write_lines(tmp_path / "Active.dat", ["RETURN"])  # back from another program
        caller = Caller()
        console = Terminal([BIN / program, "BFOLIO.CFG", "DOORSYS"], tmp_path,
                           env={"DOOR_COM1": caller.path, "TERM": "xterm", "LANG": "C.UTF-8"},
                           encoding="utf-8")
        started.append((console, caller))
        wait_until(lambda: shown in caller.text() and "Timeleft" in console.text(),
                   [console, caller], what=shown)
        return console, caller

    yield start
    close_consoles(started)


def status(console):
    return console.screen.display[23]


def test_toggles_show_in_the_status_line_and_pick_nothing(at_menu):
    console, caller = at_menu()
    assert status(console)[39:45] == "(PBA) "
    console.send(F3)
    wait_until(lambda: status(console)[39:45] == "(BA)  ", [console], what="F3")
    console.send(ALT_N)
    wait_until(lambda: console.screen.display[24][72:73] == "N", [console], what="Alt-N")
    console.send(ALT_X)
    wait_until(lambda: console.screen.display[24][72:73] == "X", [console], what="Alt-X")
    console.send(F10)
    wait_until(lambda: "Sysop started chat" in caller.text(), [console, caller], what="chat")
    console.send(ESC)
    wait_until(lambda: "Sysop ended chat" in caller.text(), [console, caller], what="chat end")
    caller.pump()
    # Alt-N is "\0" and "1": the short list would have cleared the menu away.
    assert "The Pit" not in caller.text()
    caller.send("Q")
    assert console.wait_exit(timeout=15) == 0


@pytest.mark.parametrize("program,shown", [("bfolio19", MENU), ("listseek", "Search Menu")])
def test_f8_sends_the_caller_back_and_ends_the_call_cleanly(at_menu, tmp_path, program, shown):
    console, caller = at_menu(program, shown)
    if program == "listseek":  # the search variant the main program wrote
        write_lines(tmp_path / "Temp.bat", ["LISTSEEK.EXE BFOLIO.CFG DOORSYS",
                                            "If Exist End.dat goto End", "BFOLIO.BAT", "", ":End"])
    console.send(F8)
    assert console.wait_exit(timeout=15) == 0
    caller.pump()
    assert "Sysop requested you return to Demo BBS..." in caller.text()
    assert find_dos_name(tmp_path, "End.Dat").read_bytes() == b"END\r\n"
    # In the search program the running Temp.bat stays and stops at End.Dat.
    left = ("Active.dat", "Temp1.bat", "Temp.dat") + (("Temp.bat",) if program == "bfolio19" else ())
    for name in left:
        assert find_dos_name(tmp_path, name) is None, name
