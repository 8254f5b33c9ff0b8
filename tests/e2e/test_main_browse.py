"""bfolio19's short list and extended view as a remote caller."""

import pytest

from conftest import board, write_list
from main_helpers import MENU, WAIT, back_at_menu, start_main

NOTICE = "There are no More Accounts..."


def board_lines(term):
    return [line.rstrip() for line in term.lines() if line.startswith("Board ")]


def test_short_list_of_thirty_boards_pages_twelve_eleven_seven(run, door_dir):
    write_list(door_dir, [board(n, f"Board {n:02}") for n in range(1, 31)])
    term = start_main(run, door_dir)
    term.send("1")
    pages = []
    for _ in range(3):
        term.wait_for(WAIT)
        term.settle(0.2)
        pages.append([line.split()[1] for line in board_lines(term)])
        term.send(" ")
    assert pages == [[f"{n:02}" for n in r] for r in (range(1, 13), range(13, 24), range(24, 31))]
    back_at_menu(term)
    lines = (door_dir / "List.Txt").read_bytes().split(b"\r\n")
    assert len(lines) == 31 and lines[-1] == b""
    assert all(len(line) == 75 for line in lines[:-1])


@pytest.mark.parametrize("key", ["q", "\x1b"])
def test_q_or_esc_at_the_short_lists_pause_returns_to_the_menu(run, door_dir, key):
    write_list(door_dir, [board(n, f"Board {n:02}") for n in range(1, 31)])
    term = start_main(run, door_dir)
    term.send("1")
    term.wait_for(WAIT)
    term.send(key)
    back_at_menu(term)
    assert "Board 13" not in term.text()


def test_short_list_line_colour_follows_the_counter(run, door_dir):
    write_list(door_dir, [board(n, f"Board {n:02}") for n in range(1, 14)])
    term = start_main(run, door_dir)
    term.send("1")
    term.wait_for(WAIT)
    term.settle(0.2)
    rows = {line[:8]: i for i, line in enumerate(term.lines()) if line.startswith("Board ")}
    first = term.screen.buffer[rows["Board 01"]][0]
    ninth = term.screen.buffer[rows["Board 09"]][0]
    assert (first.fg, first.bold) == ("blue", False)   # colour 1
    assert (ninth.fg, ninth.bold) == ("blue", True)    # colour 9
    term.send(" ")
    term.wait_for("Board 13")
    term.settle(0.2)
    row = [i for i, line in enumerate(term.lines()) if line.startswith("Board 13")][0]
    assert term.screen.buffer[row][0].fg == "green"    # the next page starts at colour 2


def test_short_list_of_empty_list_shows_the_notice(run, door_dir):
    term = start_main(run, door_dir)
    term.send("1")
    term.wait_for(NOTICE)
    term.send(" ")
    back_at_menu(term)


def test_extended_view_ends(run, door_dir):
    write_list(door_dir, [board(1, "First Board"), board(2, "Last Board")])
    term = start_main(run, door_dir)
    term.send("2")
    term.wait_for("First Board")
    term.send("]")
    term.wait_for("Last Board")
    term.send("]")                      # past the last: the notice, then the last board again
    term.wait_for(NOTICE)
    term.send(" ")
    term.wait_for("Last Board")
    term.wait_for("Forward 1 BBS")
    term.send("[")
    term.wait_for("First Board")
    term.send("[")                      # back from the first: the notice, then the menu
    term.wait_for(NOTICE)
    term.send(" ")
    back_at_menu(term)


def test_extended_view_of_empty_list_returns_to_menu(run, door_dir):
    term = start_main(run, door_dir)
    term.send("2")
    term.wait_for(NOTICE)
    term.send(" ")
    back_at_menu(term)


def test_v_shows_the_advertisement_then_the_board(run, door_dir):
    write_list(door_dir, [board(1, "Ad Board", HasAdvert=1)])
    (door_dir / "AD_1").write_bytes(b"\x1b[1;33mWELCOME TO AD BOARD\r\n")
    term = start_main(run, door_dir)
    term.send("2")
    term.wait_for("View Ansi")
    term.send("v")
    term.wait_for("WELCOME TO AD BOARD")
    term.send(" ")
    term.wait_for("View Ansi")
    assert "Ad Board" in term.text()
    term.send("q")
    back_at_menu(term)


def test_v_without_a_file_reports_it_and_shows_the_board_again(run, door_dir):
    write_list(door_dir, [board(1, "Plain Board")])
    term = start_main(run, door_dir)
    term.send("2")
    term.wait_for("Forward 1 BBS")
    assert "View Ansi" not in term.text()
    shown = len(term.raw)
    term.send("V")
    term.wait_for("File not found")
    term.send(" ")
    term.settle(0.5)
    assert b"Plain Board" in bytes(term.raw[shown:])  # drawn again after the report
    assert "Forward 1 BBS" in term.text()
    term.send("Q")
    back_at_menu(term)


def test_typed_values_reach_the_caller_verbatim(run, door_dir):
    write_list(door_dir, [board(1, "@X0C@USER@ Board", BbsSysop="\x1b[2J@X1F")])
    term = start_main(run, door_dir)
    term.send("2")
    term.wait_for("Forward 1 BBS")
    assert "@X0C@USER@ Board" in term.text()
    assert "JOHN SMITH" not in term.text().split("Forward")[0]
    assert "@X1F" in term.text()
    term.send("q")
    term.wait_for(MENU)
