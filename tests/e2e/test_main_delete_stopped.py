"""A delete stopped part way: kill -9 and a hang-up while the advertisement
files move, and the next start of a program setting the directory right."""

import os
import signal
import time

from conftest import board, read_list, wait_gone, write_list
from main_helpers import MENU, start_main

PROMPT = "Name of BBS you wish to Delete :"


def advertised_boards(door_dir, count):
    write_list(door_dir, [board(n, f"Board {n}", HasAdvert=1) for n in range(1, count + 1)])
    for n in range(1, count + 1):
        (door_dir / f"AD_{n}").write_bytes(f"screen of Board {n}".encode())


def start_delete(run, door_dir, name, count):
    """Starts deleting `name`; returns the program once the new list is in
    place and the files have begun to move."""
    term = start_main(run, door_dir)
    term.send("5")
    term.wait_for(PROMPT)
    term.enter(name)
    journal, new_size = door_dir / "LIST.JNL", (count - 1) * 746

    def moving():
        return journal.exists() and (door_dir / "List.dat").stat().st_size == new_size

    deadline = time.monotonic() + 20
    while not moving() and time.monotonic() < deadline:
        time.sleep(0.001)
    assert moving(), "the delete never reached its moves"
    return term


def assert_paired(door_dir, count):
    """Every board at its own number, each with its own screen."""
    records = read_list(door_dir)
    assert len(records) == count
    for n, record in enumerate(records, 1):
        assert record["RecordNumber"] == n
        name = record["BbsName"].rstrip().decode()
        assert (door_dir / f"AD_{n}").read_text() == f"screen of {name}", n
    assert not (door_dir / f"AD_{count + 1}").exists()
    assert not (door_dir / "LIST.JNL").exists()


def test_a_delete_killed_while_moving_is_finished_by_the_next_start(run, door_dir):
    advertised_boards(door_dir, 10000)
    term = start_delete(run, door_dir, "Board 2", 10000)
    os.kill(term.child.pid, signal.SIGKILL)
    wait_gone(term)
    assert (door_dir / "AD_9000").read_text() == "screen of Board 9000"  # not moved yet
    start_main(run, door_dir).wait_for(MENU)
    assert_paired(door_dir, 9999)
    assert read_list(door_dir)[1]["BbsName"].rstrip() == b"Board 3"


def test_a_hang_up_during_the_moves_ends_the_program_at_once(run, door_dir):
    advertised_boards(door_dir, 30000)
    term = start_delete(run, door_dir, "Board 1", 30000)
    hung_up = time.monotonic()
    os.kill(term.child.pid, signal.SIGTERM)
    wait_gone(term)
    assert time.monotonic() - hung_up < 2
    start_main(run, door_dir).wait_for(MENU)
    assert_paired(door_dir, 29999)
