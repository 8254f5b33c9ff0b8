"""Several callers at once in one door directory, each node started the way
its host starts a door, with the command line docs/install.md gives for that
host: Synchronet with three nodes, Mystic with two (one on DOOR.SYS, one
on DORINFO1.DEF). The drop files are laid out as each host's own writer
lays them out for a native Linux program. Every caller adds, searches and
deletes as himself, and no node sees another node's files."""

import shutil

import pytest

from conftest import BIN, DOORDIR, Terminal, find_dos_name, read_list, write_config
from door_helpers import MAIN_MENU, WAIT, end_of_run_files, fill_add_dialogue, press
from install_guide import lf, mystic_data, synchronet_argv, synchronet_door_sys
from install_guide import synchronet_entries

PROGRAMS = ("batrun", "bfolio19", "listedit", "listseek")
HAND_OFF = {"ACTIVE.DAT", "END.DAT", "TEMP.BAT", "TEMP.DAT", "TEMP1.BAT", "LIST.TXT",
            "DLIST.TXT", "HW40.BSV"}
NOT_YOURS = "You can not EDIT or DELETE entries you did not add..."


# Mystic --------------------------------------------------------------------

def mystic_door_sys(node, name, minutes):
    """bbs_doors.pas Write_DOORSYS, with Mystic's Linux line ending."""
    return lf(["COM1:", "38400", "8", str(node), "38400", "Y", "N", "Y", "Y", name,
               "Springfield, IL", "217-555-0101", "217-555-0102", "SECRET", "20", "12",
               "12/20/26", str(minutes * 60), str(minutes), "GR", "24", "N", "", "", "",
               str(node + 20), "", "0", "0", "0", "5000", "01/02/80", "/mystic/data/",
               "/mystic/msgs/", "Sam Sysop", name, "00:00", "Y", "N", "Y", "3", "0",
               "00/00/00", "12:00", "12:00", "32768", "0", "0", "0", "", "0", "0"])


def mystic_dorinfo(node, name, minutes):
    """bbs_doors.pas Write_DORINFO: the handle split at its first blank."""
    first, last = name.split(" ", 1)
    return lf(["Demo BBS", "Sam", "Sysop", "COM1", "38400 BAUD,N,8,1", "0", first, last,
               "Springfield, IL", "1", "20", str(minutes), "-1"])


def mystic_argv(node, drop_file, door):
    """ExecuteDoor's expansion of the install guide's data (%3 the node, %P
    the node's temp directory), which Mystic hands to /bin/sh -c from its
    own directory. DORINFO1.DEF takes the place of DOOR.SYS as the guide
    says."""
    data = mystic_data()[0]
    data = data.replace("/opt/bfolio", str(door)).replace("DOOR.SYS", drop_file.name)
    data = data.replace("%3", str(node)).replace("%P", str(drop_file.parent) + "/")
    return ["/bin/sh", "-c", data]


# The host's nodes ----------------------------------------------------------

class Node:
    def __init__(self, number, name, minutes, drop_file, argv, cwd, door):
        self.number, self.name, self.minutes = number, name, minutes
        self.drop_file, self.door = drop_file, door
        self.board = f"{name.split()[0].title()}'s Place"
        self.term = Terminal(argv, cwd)

    def files(self):
        return self.door / "nodes" / str(self.number)


def install(root):
    door = root / "bfolio"
    door.mkdir()
    for f in DOORDIR.iterdir():
        shutil.copy(f, door / f.name)
    (door / "DOOR.SYS").unlink()
    for p in PROGRAMS:
        shutil.copy(BIN / p, door / p)
    return door


def start_nodes(root, host):
    """The host's nodes, all in the door at once."""
    door = install(root)
    callers = [(1, "ANN ABLE", 50), (2, "BOB BAKER", 40), (3, "CAL CHASE", 30)]
    nodes = []
    if host == "synchronet":
        write_config(door, drop_file=str(root / "sbbs" / "node1" / "DOOR.SYS"))
        for number, name, minutes in callers:
            node_dir = root / "sbbs" / f"node{number}"
            node_dir.mkdir(parents=True)
            drop = node_dir / "DOOR.SYS"
            drop.write_bytes(synchronet_door_sys(number, name, minutes))
            argv = synchronet_argv(synchronet_entries()[0]["Command Line"], door, number, drop)
            nodes.append(Node(number, name, minutes, drop, argv, door, door))
    else:
        system = root / "mystic"
        write_config(door, drop_file=str(system / "temp1" / "DOOR.SYS"))
        for (number, name, minutes), (file_name, writer) in zip(
                callers, [("DOOR.SYS", mystic_door_sys), ("DORINFO1.DEF", mystic_dorinfo)]):
            temp = system / f"temp{number}"
            temp.mkdir(parents=True)
            drop = temp / file_name
            drop.write_bytes(writer(number, name, minutes))
            nodes.append(Node(number, name, minutes, drop, mystic_argv(number, drop, door), system,
                              door))
    return door, nodes


def each(nodes, step):
    for node in nodes:
        step(node)


def add_board(node):
    term = node.term
    press(term, "4", "What is the BBS number?")
    fill_add_dialogue(term, node.board, f"(312)555-010{node.number}", node.name.title(),
                      description=[f"Node {node.number}"] * 3)
    term.wait_for("Do you wish to upload an ANSI advertisement screen?", timeout=15).send("N")


def confirm_add(node):
    press(node.term, "Y", MAIN_MENU)  # one save at a time: the list's own lock is not on test


def search_own(node):
    term = node.term
    press(term, "3", "Search Menu")
    term.send("a").wait_for("Full or Partial BBS name to search for:")
    term.enter(node.board.split("'")[0]).wait_for(node.board).wait_for("Continue Search")


def leave_search(node):
    term = node.term
    term.send("c").wait_for("No more matches found")
    press(term, " ", "Search Menu")
    press(term, "q", MAIN_MENU)


def delete(node, board, then):
    term = node.term
    press(term, "5", "Name of BBS you wish to Delete :")
    term.enter(board)
    term.wait_for(then, timeout=15)


def quit_door(node):
    node.term.settle(0.1)
    node.term.send("q")
    assert node.term.wait_exit(timeout=15) == 0


def shared_files_only(door):
    left = {p.name.upper() for p in door.iterdir()} & HAND_OFF
    assert not left, left


@pytest.mark.parametrize("host", ["synchronet", "mystic"])
def test_nodes_at_once_each_caller_himself(host, tmp_path):
    door, nodes = start_nodes(tmp_path, host)
    try:
        each(nodes, lambda n: n.term.wait_for(WAIT, timeout=20))
        each(nodes, lambda n: press(n.term, " ", MAIN_MENU))
        each(nodes, add_board)  # every node inside the add/edit program at once
        each(nodes, confirm_add)
        owners = {r["BbsName"].rstrip().decode(): r["Owner"].rstrip().decode()
                  for r in read_list(door)}
        assert owners == {n.board: n.name for n in nodes}
        assert [r["RecordNumber"] for r in read_list(door)] == list(range(1, len(nodes) + 1))

        each(nodes, search_own)  # every node inside the search program at once
        for n in nodes:
            assert find_dos_name(n.files(), "Temp.bat").read_bytes().startswith(
                b"LISTSEEK.EXE BFOLIO.CFG ")
            assert find_dos_name(n.files(), "Active.dat").read_bytes() == b"RETURN\r\n"
        shared_files_only(door)
        each(nodes, leave_search)

        for i, n in enumerate(nodes):  # the next node's board is not his
            other = nodes[(i + 1) % len(nodes)]
            delete(n, other.board, NOT_YOURS)
            n.term.wait_for(WAIT)
            press(n.term, " ", MAIN_MENU)
        assert len(read_list(door)) == len(nodes)
        each(nodes, lambda n: delete(n, n.board, MAIN_MENU))
        assert read_list(door) == []
        each(nodes, quit_door)
    finally:
        each(nodes, lambda n: n.term.close())

    shared_files_only(door)
    for n in nodes:
        end_of_run_files(n.files())
        written = n.drop_file.read_bytes().split(b"\r\n")
        name_line, minutes_line = (9, 18) if n.drop_file.name == "DOOR.SYS" else (6, 11)
        assert written[name_line] in (n.name.encode(), n.name.split()[0].encode())
        assert int(written[minutes_line]) in (n.minutes - 1, n.minutes)
