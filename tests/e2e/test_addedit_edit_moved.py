"""An edit saved while another node's delete moved or removed the board."""

import fcntl
import os
import struct

import pytest

from conftest import board, read_list, write_list
from test_addedit_edit import fit, start_edit

GONE = "That board was deleted or changed on another node; nothing was saved."


def replace_list_as_a_delete_does(door_dir, records):
    """Another node's delete: under the exclusive lock, a new list renamed
    over the old one."""
    fd = os.open(door_dir / "List.dat", os.O_RDWR)
    try:
        fcntl.fcntl(fd, fcntl.F_OFD_SETLKW, struct.pack("hhqqi4x", fcntl.F_WRLCK, 0, 0, 0, 0))
        write_list(door_dir, records, "LIST.NEW")
        os.rename(door_dir / "LIST.NEW", door_dir / "List.dat")
    finally:
        os.close(fd)


@pytest.mark.parametrize("deleted,saved_at", [(1, 2), (3, None)])
def test_the_save_reaches_the_opened_board_wherever_it_went(run, door_dir, deleted, saved_at):
    boards = [board(1, "Alpha"), board(2, "Beta"), board(3, "Starbase BBS")]
    write_list(door_dir, boards)
    term = start_edit(run, door_dir)
    term.wait_for("Name of BBS you wish to Edit?").enter("Starbase BBS")
    term.wait_for("Choose thy Fate").send("e")
    term.wait_for("What City/State is this BBS located?").enter("Elsewhere")
    term.wait_for("Choose thy Fate")
    kept = [b for n, b in enumerate(boards, 1) if n != deleted]
    renumbered = [struct.pack("<h", n) + b[2:] for n, b in enumerate(kept, 1)]
    replace_list_as_a_delete_does(door_dir, renumbered)
    term.send("Q")
    if saved_at is None:
        term.wait_for(GONE).send(" ")
    assert term.wait_exit() == 0
    records = read_list(door_dir)
    assert [r["RecordNumber"] for r in records] == [1, 2]
    for n, record in enumerate(records, 1):
        where = "Elsewhere" if n == saved_at else "Springfield, IL"
        assert record["Location"] == fit(where, 20), n
