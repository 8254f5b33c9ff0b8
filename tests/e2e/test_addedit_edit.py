"""listedit's edit entry, edit menu and network editor, as a remote caller."""

import pytest

from conftest import board, doorsys_lines, read_list, write_config, write_lines, write_list


def start_edit(run, door_dir, user="JOHN SMITH", fifth="YES"):
    write_config(door_dir, fifth=fifth)
    write_lines(door_dir / "DOOR.SYS", doorsys_lines(name=user))
    write_lines(door_dir / "Active.dat", ["EDIT"])
    return run("listedit", door_dir, "DOORSYS")


def fit(text, width):
    return text.encode("cp437")[:width].ljust(width, b" ")


BOARDS = [
    board(1, "The Pit", Owner="MARY JONES"),
    board(2, "The Pit", Owner="john smith", BbsNumber="(217)555-0222"),
    board(3, "Starbase BBS", Owner="JOHN SMITH"),
]


@pytest.mark.parametrize("user,typed,edited", [
    ("John Smith", "starbase bbs", 3),  # owner, letter case ignored
    ("JOHN SMITH", "the pit", 2),       # the first board he may change wins
    ("sam sysop", "THE PIT", 1),        # the sysop may change every board
    ("JOHN SMITH", "Starbase", None),   # not a prefix match
    ("MARY JONES", "Starbase BBS", None),
])
def test_edit_entry_finds_or_refuses(run, door_dir, user, typed, edited):
    write_list(door_dir, BOARDS)
    term = start_edit(run, door_dir, user=user)
    term.wait_for("Name of BBS you wish to Edit?").enter(typed)
    if edited is None:
        term.wait_for("You can not EDIT or DELETE entries you did not add...").send(" ")
    else:
        term.wait_for("Choose thy Fate").send("a")  # lower case picks the board name
        term.wait_for("What is the BBS name?").enter("Renamed")
        term.wait_for("Choose thy Fate").send("Q")
    assert term.wait_exit() == 0
    names = [r["BbsName"] for r in read_list(door_dir)]
    want = [fit(n, 30) for n in ("The Pit", "The Pit", "Starbase BBS")]
    if edited:
        want[edited - 1] = fit("Renamed", 30)
    assert names == want
    assert (door_dir / "Active.dat").read_bytes() == b"RETURN\r\n"


ALREADY = "The Information for that board already exists here!!"


@pytest.mark.parametrize("new_name,refused", [
    ("The Pit", True),        # another board's name
    ("the pit", True),        # in another letter case
    ("Pit", True),            # inside another board's name, as the add refuses it
    ("STARBASE BBS", False),  # his own name in another case
    ("Starbase Two", False),
])
def test_a_rename_takes_the_adds_duplicate_check(run, door_dir, new_name, refused):
    write_list(door_dir, BOARDS)
    term = start_edit(run, door_dir)
    term.wait_for("Name of BBS you wish to Edit?").enter("Starbase BBS")
    term.wait_for("Choose thy Fate").send("A")
    term.wait_for("What is the BBS name?").enter(new_name)
    if refused:
        term.wait_for(ALREADY)
        term.send(" ")
    term.wait_for("Choose thy Fate").send("Q")
    assert term.wait_exit() == 0
    kept = "Starbase BBS" if refused else new_name
    assert [r["BbsName"] for r in read_list(door_dir)][2] == fit(kept, 30)


def test_a_name_another_node_took_meanwhile_is_refused_at_the_save(run, door_dir):
    write_list(door_dir, BOARDS)
    term = start_edit(run, door_dir)
    term.wait_for("Name of BBS you wish to Edit?").enter("Starbase BBS")
    term.wait_for("Choose thy Fate").send("A")
    term.wait_for("What is the BBS name?").enter("Starbase Two")
    term.wait_for("Choose thy Fate")
    write_list(door_dir, BOARDS + [board(4, "Starbase Two", Owner="MARY JONES")])
    before = (door_dir / "List.dat").read_bytes()
    term.send("Q")
    term.wait_for(ALREADY)
    term.send(" ")
    assert term.wait_exit() == 0
    assert (door_dir / "List.dat").read_bytes() == before


def test_quit_at_once_writes_the_record_back_unchanged(run, door_dir):
    write_list(door_dir, BOARDS)
    before = (door_dir / "List.dat").read_bytes()
    term = start_edit(run, door_dir)
    term.wait_for("Name of BBS you wish to Edit?").enter("Starbase BBS")
    term.wait_for("Edit Menu")
    term.wait_for("Choose thy Fate").send("q")
    assert term.wait_exit() == 0
    assert (door_dir / "List.dat").read_bytes() == before


@pytest.mark.parametrize("switch,shows", [
    ("YES", "Do you wish to upload an ANSI advertisement screen?"),
    ("NO", "Sorry your SysOp has disabled this option"),
    ("yes", None),
])
def test_upload_key_follows_the_exact_switch(run, door_dir, switch, shows):
    write_list(door_dir, BOARDS)
    term = start_edit(run, door_dir, fifth=switch)
    term.wait_for("Name of BBS you wish to Edit?").enter("Starbase BBS")
    term.wait_for("Choose thy Fate").settle()
    term.send("U")
    if shows:
        term.wait_for(shows)
        term.send("N" if switch == "YES" else " ")
        term.wait_for("Choose thy Fate")
    else:
        term.settle()
        assert "Choose thy Fate" in term.text()
    term.send("Q")
    assert term.wait_exit() == 0


def test_upload_refuses_the_doors_own_files(run, door_dir):
    write_list(door_dir, BOARDS)
    term = start_edit(run, door_dir)
    term.wait_for("Name of BBS you wish to Edit?").enter("Starbase BBS")
    term.wait_for("Choose thy Fate").send("U")
    term.wait_for("Do you wish to upload an ANSI advertisement screen?").send("Y")
    term.wait_for("What is the Filename of the Screen?").enter("list.dat")
    term.wait_for("That name belongs to the door: LIST.DAT")
    term.enter("../x")
    term.wait_for("Not a plain file name: ../X")
    term.enter("")  # an empty name while editing takes the return path
    assert term.wait_exit() == 0
    assert (door_dir / "List.dat").exists() and not (door_dir / "Temp.dat").exists()


def test_network_editor_blanks_a_slot_and_view_fills_no_network(run, door_dir):
    five = {f"NetworkName{i}": f"Net{i}" for i in range(1, 6)}
    five.update({f"NodeNumber{i}": f"{i}:1/1" for i in range(1, 6)})
    write_list(door_dir, [board(1, "Starbase BBS", **five)])
    term = start_edit(run, door_dir)
    term.wait_for("Name of BBS you wish to Edit?").enter("Starbase BBS")
    term.wait_for("Choose thy Fate").send("I")
    term.wait_for("Which Network do you wish to edit?").send("3")
    term.wait_for("Network #3 Name?").enter("")
    term.wait_for("Which Network do you wish to edit?")
    term.send("q").wait_for("Choose thy Fate").send("V").settle()
    term.send(" ").wait_for("Choose thy Fate").send("Q")
    assert term.wait_exit() == 0
    (r,) = read_list(door_dir)
    assert [r[f"NetworkName{i}"] for i in range(1, 6)] == (
        [fit("Net1", 30), fit("Net2", 30)] + [fit("No Network", 30)] * 3)
    assert r["NodeNumber3"] == b" " * 19
    assert r["NodeNumber4"] == fit("4:1/1", 19)


def test_current_value_is_shown_as_typed_and_an_empty_answer_keeps_it(run, door_dir):
    sysop = "@USER@ of @X0C"
    write_list(door_dir, [board(1, "Starbase BBS", BbsSysop=sysop + "  ")])
    before = (door_dir / "List.dat").read_bytes()
    term = start_edit(run, door_dir)
    term.wait_for("Name of BBS you wish to Edit?").enter("Starbase BBS")
    term.wait_for("Choose thy Fate").send("b")
    term.wait_for("What is the SysOp's name?")
    # Trimmed, centred (from column INT((80 - 14) / 2), counted from 1), and
    # neither a colour code nor a macro is read.
    assert " " * 32 + sysop in [l.rstrip() for l in term.lines()]
    term.enter("")
    term.wait_for("Choose thy Fate").send("Q")
    assert term.wait_exit() == 0
    assert (door_dir / "List.dat").read_bytes() == before


ADDRESS = "What is the BBS internet address? (Enter=None) :"


@pytest.mark.parametrize("answers,number,address", [
    ([""], b" " * 14, b"bbs.longer-than-14.example.net:2323"),        # confirmed as shown
    (["ssh://other.example.net"], b" " * 14, b"ssh://other.example.net"),  # changed there
    # A bad address, then nothing: the board keeps the number it had.
    (["bbs_x.net", " ", "", "A board needs a telephone number or an internet address."],
     b"(217)555-0100 ", b""),
])
def test_an_address_typed_as_the_number_moves_to_the_address_prompt(run, door_dir, answers,
                                                                   number, address):
    write_list(door_dir, [board(1, "Starbase BBS")])
    term = start_edit(run, door_dir)
    term.wait_for("Name of BBS you wish to Edit?").enter("Starbase BBS")
    term.wait_for("Choose thy Fate").send("d")
    term.wait_for("What is the BBS number?").enter("bbs.longer-than-14.example.net:2323")
    term.wait_for(ADDRESS)
    assert "bbs.longer-than-14.example.net:2323" in term.text()  # shown to confirm
    term.enter(answers[0])
    if len(answers) > 1:  # the bad address is named, then asked again
        term.wait_for('"bbs_x.net" in "bbs_x.net" is not a host name or IP address')
        term.send(answers[1])
        term.wait_for(ADDRESS).enter(answers[2])
        term.wait_for(answers[3]).send(" ")
    term.wait_for("Choose thy Fate").send("Q")
    assert term.wait_exit() == 0
    r = read_list(door_dir)[0]
    assert r["BbsNumber"] == number
    assert r["Address"] == address.ljust(40, b"\0")


def test_the_menu_turns_colour_on_for_a_caller_without_graphics(run, door_dir):
    write_config(door_dir, fifth="YES")
    write_lines(door_dir / "DOOR.SYS", doorsys_lines(graphics="NG"))
    write_lines(door_dir / "Active.dat", ["EDIT"])
    write_list(door_dir, BOARDS)
    term = run("listedit", door_dir, "DOORSYS")
    term.wait_for("Name of BBS you wish to Edit?")
    assert b"\x1b[" not in term.raw
    before = len(term.raw)
    term.enter("Starbase BBS")
    term.wait_for("Choose thy Fate")
    assert b"\x1b[" in term.raw[before:]
    term.send("Q")
    assert term.wait_exit() == 0
