"""bfolio19's delete as a remote caller."""

import pytest

from conftest import board, find_dos_name, read_list, write_list
from main_helpers import MENU, WAIT, back_at_menu, list_lock_is_free, start_main

PROMPT = "Name of BBS you wish to Delete :"


def delete(term, name):
    term.send("5")
    term.wait_for(PROMPT)
    term.enter(name)


def names(door_dir, list_name="List.dat"):
    return [r["BbsName"].rstrip().decode("cp437") for r in read_list(door_dir, list_name)]


def test_four_boards_second_deleted_advertisements_move_down(run, door_dir):
    boards = [board(n, f"Board {n}", HasAdvert=int(n >= 2)) for n in range(1, 5)]
    write_list(door_dir, boards)
    for n in range(2, 5):
        (door_dir / f"AD_{n}").write_bytes(f"screen {n}".encode())
    before = (door_dir / "List.dat").read_bytes()
    term = start_main(run, door_dir)
    delete(term, "board 2")
    back_at_menu(term)
    assert names(door_dir) == ["Board 1", "Board 3", "Board 4"]
    assert [r["RecordNumber"] for r in read_list(door_dir)] == [1, 2, 3]
    assert (door_dir / "AD_2").read_bytes() == b"screen 3"
    assert (door_dir / "AD_3").read_bytes() == b"screen 4"
    assert not (door_dir / "AD_4").exists()
    marked = board(2, "DELETED RECORD", HasAdvert=1)
    assert (door_dir / "LIST.BAK").read_bytes() == before[:746] + marked + before[1492:]
    assert find_dos_name(door_dir, "LIST.NEW") is None
    (line,) = (door_dir / "BFOLIO.LOG").read_text().splitlines()
    assert line.split("\t")[1:] == ["1", "JOHN SMITH", "delete", "#2 Board 2"]


def test_deleting_the_only_board_leaves_an_empty_list(run, door_dir):
    write_list(door_dir, [board(1, "Alone")])
    term = start_main(run, door_dir)
    delete(term, "Alone")
    back_at_menu(term)
    assert (door_dir / "List.dat").read_bytes() == b""
    assert names(door_dir, "LIST.BAK") == ["DELETED RECORD"]


@pytest.mark.parametrize("caller,owner", [
    ("SAM SYSOP", "SOMEONE ELSE"),     # the sysop deletes another caller's board
    ("carl benson", "LORD HALVAR"),    # the alias is the board's owner
])
def test_sysop_and_aliased_owner_may_delete(run, door_dir, caller, owner):
    write_list(door_dir, [board(1, "Keep"), board(2, "Target", Owner=owner)])
    term = start_main(run, door_dir, name=caller)
    delete(term, "TARGET")
    back_at_menu(term)
    assert names(door_dir) == ["Keep"]


@pytest.mark.parametrize("owners,left", [
    (["ANN ODE", "JOHN SMITH", "BOB ROE"], ["ANN ODE", "BOB ROE"]),  # his own, not the first
    (["JOHN SMITH", "ANN ODE", "JOHN SMITH"], ["ANN ODE", "JOHN SMITH"]),  # the first of his
])
def test_a_delete_by_name_takes_the_callers_own_board(run, door_dir, owners, left):
    write_list(door_dir, [board(n, "Twin", Owner=o) for n, o in enumerate(owners, 1)])
    term = start_main(run, door_dir)
    delete(term, "twin")
    back_at_menu(term)
    assert [r["Owner"].rstrip().decode() for r in read_list(door_dir)] == left


@pytest.mark.parametrize("typed,message", [
    ("Twin", "You can not EDIT or DELETE entries you did not add..."),
    ("Nowhere", "No such account exists. (Check spelling)"),
])
def test_refusal_and_not_found_change_nothing(run, door_dir, typed, message):
    # Two boards of the name, neither the caller's.
    write_list(door_dir, [board(1, "Twin", Owner="ANN ODE"), board(2, "Twin", Owner="BOB ROE")])
    before = (door_dir / "List.dat").read_bytes()
    term = start_main(run, door_dir)
    delete(term, typed)
    term.wait_for(message)
    term.wait_for(WAIT)
    assert list_lock_is_free(door_dir)  # no other node waits on this caller's key
    term.send(" ")
    back_at_menu(term)
    assert (door_dir / "List.dat").read_bytes() == before
    assert find_dos_name(door_dir, "LIST.BAK") is None


def test_empty_answer_goes_back_to_the_menu(run, door_dir):
    write_list(door_dir, [board(1, "Stays")])
    term = start_main(run, door_dir)
    delete(term, "")
    back_at_menu(term)
    assert names(door_dir) == ["Stays"]


def test_board_named_deleted_record_survives_and_stale_new_list_is_no_obstacle(run, door_dir):
    write_list(door_dir, [board(1, "deleted record"), board(2, "Gone"), board(3, "Stays")])
    (door_dir / "LIST.NEW").write_bytes(b"x" * 2000)   # left by a rebuild that was stopped
    term = start_main(run, door_dir)
    delete(term, "Gone")
    back_at_menu(term)
    assert names(door_dir) == ["deleted record", "Stays"]
