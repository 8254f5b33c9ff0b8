"""The search program as a remote caller uses it."""

import pytest

from conftest import board, find_dos_name, write_list
from main_helpers import hang_up, holds_the_list, wait_gone

MENU = "Quit Search Menu"
NO_MORE = "No more matches found"
NONE = "No matches found"


def boards():
    return [
        board(1, "My BBS Place", MaxBaud="2400", HasAdvert=1),
        board(2, "The Pit", BbsNumber="(800)555-1234", MaxBaud="14400", AccessKind=2),
        board(3, "Another BBS", Software="Wildcat", CostKind=2,
              Address=b"telnet://another.example.net:2323".ljust(40, b"\0")),
    ]


@pytest.fixture
def seek(door_dir, run):
    write_list(door_dir, boards())

    def start():
        term = run("listseek", door_dir, "DOORSYS")
        return term.wait_for(MENU)

    return start


def menu_then(term, keys):
    for key in keys:
        term.send(key)
    return term


def test_typed_search_ignores_case_and_matches_the_blank_fill(seek):
    for text in ["bbs", "Place "]:
        term = seek()
        term.send("a").wait_for("Full or Partial BBS name to search for:")
        term.enter(text).wait_for("My BBS Place").wait_for("View Ansi Advertisment")
        term.send("c")
        if text == "bbs":
            term.wait_for("Another BBS").send("c")
        term.wait_for(NO_MORE).send(" ").wait_for(MENU)
        term.send("q")
        assert term.wait_exit() == 0


def test_end_messages_and_fixed_choices(seek):
    cases = [
        # keys after the menu key, what the first match shows (None: no match), end message
        ("d", "(217)555-0100-123456\r", None, NONE),  # 20 characters never fit 14
        ("g", "6", "The Pit", NONE),  # choice 6 is 14400, stored without the point
        ("f", "3", "Another BBS", NONE),
        ("i", "1n", "The Pit", NONE),  # private boards
        ("i", "2y", "Another BBS", NONE),  # pay boards
    ]
    term = seek()
    for menu_key, keys, first_match, end in cases:
        term.send(menu_key)
        term.settle()
        term.send(keys)
        if first_match:
            term.wait_for(first_match).send("c")
        term.wait_for(end)
        term.send(" ").wait_for(MENU)
    term.send("q")
    assert term.wait_exit() == 0


def test_nothing_of_the_list_is_held_while_the_caller_reads(seek, door_dir):
    # Another node's delete may replace the list at any of these waits; the
    # search must not be the one left to free the old list (nor make the
    # delete wait on its lock).
    term = seek()
    assert not holds_the_list(term, door_dir)
    term.send("a").wait_for("Full or Partial BBS name to search for:")
    term.enter("bbs").wait_for("View Ansi Advertisment")
    assert not holds_the_list(term, door_dir)
    term.send("c").wait_for("Another BBS").send("c")
    term.wait_for(NO_MORE)
    assert not holds_the_list(term, door_dir)
    term.send(" ").wait_for(MENU).send("q")
    assert term.wait_exit() == 0


def test_ignored_keys_and_empty_answers_change_nothing(seek):
    term = seek()
    before = term.settle().text()
    term.send("z8").settle()
    assert term.text() == before
    term.send("g").wait_for("What is the baudrate").send("x").settle()
    assert "What is the baudrate" in term.text()
    term.send("1").wait_for(NONE).send(" ").wait_for(MENU)
    term.send("i").wait_for("What Stat").send("1").wait_for("Public BBS?").send("x").settle()
    assert "Public BBS?" in term.text()
    term.send("y").wait_for("My BBS Place").send("q").wait_for(MENU)
    term.send("f").wait_for("Other").send("5").wait_for("What type Software")
    term.enter().wait_for(MENU)
    term.send("a").wait_for("BBS name to search for:").enter().wait_for(MENU)
    term.send("q")
    assert term.wait_exit() == 0


def test_view_then_continue_goes_on_after_the_board_shown(seek, door_dir):
    (door_dir / "AD_1").write_bytes(b"\x1b[1;33mWelcome to My BBS Place\r\n")
    term = seek()
    term.send("a").wait_for("BBS name").enter("bbs").wait_for("My BBS Place")
    term.send("v").wait_for("Welcome to My BBS Place").wait_for("ANY KEY")
    term.send(" ").wait_for("View Ansi Advertisment")
    term.send("c").wait_for("Another BBS").send("c").wait_for(NO_MORE)


def test_view_without_a_file_reports_it_and_shows_the_board_again(seek):
    term = seek()
    term.send("a").wait_for("BBS name").enter("pit").wait_for("Continue Search")
    assert "The Pit" in term.text() and "View Ansi" not in term.text()
    term.send("v").wait_for("File not found - Please report to sysop!").wait_for("ANY KEY")
    term.send(" ").wait_for("The Pit")


def test_quit_from_a_match_then_the_menu_hands_back(seek, door_dir):
    term = seek()
    assert find_dos_name(door_dir, "End.dat").read_bytes() == b"END\r\n"
    term.send("a").wait_for("BBS name").enter("pit").wait_for("The Pit")
    term.send("q").wait_for(MENU).send("Q")
    assert term.wait_exit() == 0
    assert find_dos_name(door_dir, "End.dat") is None
    assert find_dos_name(door_dir, "Active.dat").read_bytes() == b"RETURN\r\n"
    assert "Closing Door" not in term.text()


def test_a_hand_back_that_cannot_be_written_stops_the_call(seek, door_dir):
    term = seek()
    (door_dir / "Active.dat").mkdir()  # no file can be renamed over it
    term.send("Q").wait_for("Cannot write")
    assert term.wait_exit() == 1
    assert find_dos_name(door_dir, "End.dat").read_bytes() == b"END\r\n"


def test_empty_list_says_so_and_hands_back(door_dir, run):
    term = run("listseek", door_dir, "DOORSYS").wait_for(MENU)
    term.send("a").wait_for("BBS name").enter("x")
    term.wait_for("There are no Accounts to Search at this time...").send(" ")
    assert term.wait_exit() == 0
    assert find_dos_name(door_dir, "Active.dat").read_bytes() == b"RETURN\r\n"
    assert find_dos_name(door_dir, "End.dat") is None


def test_caller_typed_fields_reach_the_caller_verbatim(door_dir, run):
    write_list(door_dir, [board(1, "Evil\x1b[2J@X1FBoard", BbsSysop="joe@example.com")])
    term = run("listseek", door_dir, "DOORSYS").wait_for(MENU)
    term.send("a").wait_for("BBS name").enter("evil").wait_for("joe@example.com")
    assert b"Evil\x1b[2J" not in term.raw  # the door's own clear screens send it
    assert "@X1FBoard" in term.text()


def test_lost_carrier_on_a_match_ends_the_call_here(seek, door_dir):
    # The host's batrun starts nothing more after a hang-up, so the search
    # program ends the call itself: End.Dat stops the one-shot batch file,
    # and no Active.dat is left to skip the next caller's title screen.
    term = seek()
    term.send("a").wait_for("BBS name").enter("pit").wait_for("Continue Search")
    hang_up(term)
    wait_gone(term)
    assert find_dos_name(door_dir, "End.dat").read_bytes() == b"END\r\n"
    assert find_dos_name(door_dir, "Active.dat") is None


def test_address_search_and_the_new_menu_choices(seek):
    term = seek()
    term.send("j").wait_for("Full or Partial internet address to search for:")
    term.enter("EXAMPLE.net").wait_for("Another BBS").wait_for("Internet Addr :")
    term.send("c").wait_for(NONE).send(" ").wait_for(MENU)
    term.send("g").wait_for("Internet").send("0").wait_for(NONE).send(" ").wait_for(MENU)
    term.send("f").wait_for("ENiGMA\u00bd").send("3").wait_for("Another BBS")  # Wildcat!
    term.send("q").wait_for(MENU).send("q")
    assert term.wait_exit() == 0


def test_search_reads_past_holes_and_both_wraps_of_the_number(door_dir, run):
    # The list every reader is tested against (common/list_walk_fixture_for_test.h),
    # sparse: zero bytes everywhere but these. Past a wrap a board's
    # advertisement is still named by its place in the list.
    def number(position):
        return (position + 32768) % 65536 - 32768  # the 16 bits, signed

    with open(door_dir / "List.dat", "wb") as f:
        for position, name in [(1, "A"), (3, "B"), (32767, "Edge"), (32768, "Wrap16"),
                               (65536, "Wrap0"), (65537, "After")]:
            f.seek((position - 1) * 746)
            f.write(board(number(position), name, HasAdvert=int(position > 32767)))
            (door_dir / f"AD_{position}").write_bytes(f"Screen of {name}\r\n".encode())
        f.seek(3 * 746)
        f.write(board(0, "Ghost"))  # a hole with bytes behind its number
        f.seek(65537 * 746)
        f.write(board(2, "Part")[:200])  # a part-record
    cases = [("wrap", ["Wrap16", "Wrap0"]), ("after", ["After"]), ("part", ["Part"]),
             ("ghost", [])]
    term = run("listseek", door_dir, "DOORSYS").wait_for(MENU)
    for text, matches in cases:
        term.send("a").wait_for("Full or Partial BBS name to search for:")
        term.enter(text)
        for name in matches:
            term.wait_for(name).wait_for("Continue")
            if name != "Part":
                term.send("v").wait_for(f"Screen of {name}").wait_for("ANY KEY").send(" ")
                term.wait_for("Continue")
            term.send("c")
        term.wait_for(NO_MORE)  # a name search ends so, matches or none
        assert "Ghost" not in term.text()
        term.send(" ").wait_for(MENU)
    term.send("q")
    assert term.wait_exit() == 0
