"""The files the door writes in a node's folder and in the door directory
are its own: a symbolic link someone planted in one's place is refused
with an error naming it, and the file it points to stays as it was. A
List.dat the sysop linked elsewhere keeps working."""

import os
import shutil
import stat

import pytest

from conftest import DOORDIR, board, doorsys_lines, read_list, write_config, write_lines, write_list
from door_helpers import start_door
from main_helpers import MENU, back_at_menu

NODE = {"BFOLIO_NODE": "1"}


@pytest.fixture
def door(tmp_path):
    """A door directory with node 1's folder, and a file outside it that a
    planted link points to."""
    door_dir = tmp_path / "door"
    (door_dir / "nodes" / "1").mkdir(parents=True)
    write_config(door_dir)
    write_lines(door_dir / "DOOR.SYS", doorsys_lines())
    write_list(door_dir, [board(1, "The Pit"), board(2, "Starbase BBS")])
    write_lines(door_dir / "nodes" / "1" / "Active.dat", ["RETURN"])
    victim = tmp_path / "victim"
    victim.write_bytes(b"the sysop's own file\n")
    return door_dir, victim


def plant(door_dir, where, victim):
    link = door_dir / where
    link.symlink_to(victim)
    return link


# file planted, menu keys that write it, the program's error names it,
# the link points to nothing yet
CASES = [
    ("nodes/1/DList.txt", "7", True, False),
    ("nodes/1/syncterm.lst", "7", True, False),
    ("nodes/1/Temp.bat", "4", True, False),
    ("nodes/1/List.Txt", "1", False, False),  # the short list's failure is its table's notice
    ("BFOLIO.LOG", "5", False, False),        # a log that cannot be written is passed over
    ("BFOLIO.LOG", "5", False, True),         # nor is a file made where it points
]


@pytest.mark.parametrize("where,keys,named,dangling", CASES,
                         ids=[c[0] + (" dangling" if c[3] else "") for c in CASES])
def test_a_planted_link_is_refused_and_its_target_kept(run, door, where, keys, named, dangling):
    door_dir, victim = door
    if dangling:
        victim.unlink()
    before = None if dangling else victim.read_bytes()
    link = plant(door_dir, where, victim)
    term = run("bfolio19", door_dir, "DOORSYS", env=NODE)
    term.wait_for(MENU)
    term.send(keys)
    if keys == "5":
        term.wait_for("Name of BBS you wish to Delete :").enter("The Pit")
        back_at_menu(term)
        assert [r["BbsName"].rstrip() for r in read_list(door_dir)] == [b"Starbase BBS"]
    elif named:
        term.wait_for(f"Cannot write {where}: it is a symbolic link")
    else:
        term.settle(1)
    assert (victim.read_bytes() if victim.exists() else None) == before
    assert link.is_symlink() and os.readlink(link) == str(victim)


@pytest.mark.parametrize("dangling", [False, True], ids=["to a file", "dangling"])
def test_a_planted_node_lock_stops_the_call_before_it_opens(door, dangling):
    door_dir, victim = door
    shutil.copy(DOORDIR / "BFOLIO.BAT", door_dir / "BFOLIO.BAT")
    if dangling:
        victim.unlink()
    before = None if dangling else victim.read_bytes()
    link = plant(door_dir, "nodes/1/Node.lck", victim)
    term = start_door(door_dir, env=NODE)
    try:
        term.wait_for("batrun: Cannot write nodes/1/Node.lck: it is a symbolic link")
        assert term.wait_exit() == 78  # the call not opened
        assert not term.shows(MENU)
    finally:
        term.close()
    assert (victim.read_bytes() if victim.exists() else None) == before
    assert link.is_symlink() and os.readlink(link) == str(victim)


def test_the_node_folder_is_the_door_users_alone(run, door, tmp_path):
    door_dir, _ = door
    (door_dir / "nodes" / "1" / "Active.dat").unlink()
    (door_dir / "nodes" / "1").rmdir()
    for mode, folder in ((0o755, 0o700), (0o2775, 0o750)):  # with the door's group
        os.chmod(door_dir, mode)
        term = run("bfolio19", door_dir, "DOORSYS", env=NODE)
        term.wait_for("Press [ANY KEY] to continue:")
        term.close()
        assert stat.S_IMODE(os.stat(door_dir / "nodes" / "1").st_mode) == folder
        (door_dir / "nodes" / "1").rename(tmp_path / f"node-{mode:o}")
    elsewhere = tmp_path / "elsewhere"
    elsewhere.mkdir()
    (door_dir / "nodes" / "1").symlink_to(elsewhere)
    term = run("bfolio19", door_dir, "DOORSYS", env=NODE)
    term.wait_for("Cannot use the node directory nodes/1: it is a symbolic link")
    assert term.wait_exit() != 0
    assert list(elsewhere.iterdir()) == []


def test_a_list_the_sysop_linked_elsewhere_keeps_working(run, door, tmp_path):
    door_dir, _ = door
    kept = tmp_path / "lists"
    kept.mkdir()
    (door_dir / "List.dat").rename(kept / "boards.dat")
    (door_dir / "List.dat").symlink_to(kept / "boards.dat")
    term = run("bfolio19", door_dir, "DOORSYS", env=NODE)
    term.wait_for(MENU).send("5")
    term.wait_for("Name of BBS you wish to Delete :").enter("The Pit")
    back_at_menu(term)
    assert (door_dir / "List.dat").is_symlink()
    assert [r["BbsName"].rstrip() for r in read_list(kept, "boards.dat")] == [b"Starbase BBS"]
    term.send("7")
    term.wait_for("Choose a Transfer Protocal..")
    assert b"Starbase BBS" in (door_dir / "nodes" / "1" / "DList.txt").read_bytes()
