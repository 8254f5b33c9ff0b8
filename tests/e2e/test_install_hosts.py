"""The door installed as docs/install.md says, started the way each host of
docs/install.md starts it: the programs copied into the door directory, the drop
file in the host's own node directory, and the host's command line."""

import os
import shutil

import pytest

from conftest import BIN, DOORDIR, Terminal, write_config
from door_helpers import KIND, MAIN_MENU, WAIT, end_of_run_files, press
from test_session import Caller, row, wait_until

F3 = "\x1bOR"
PROGRAMS = ("batrun", "bfolio19", "listedit", "listseek", "linerelay")


def install(root, kind):
    """/opt/bfolio and /sbbs/node1 in miniature."""
    door, node = root / "bfolio", root / "node1"
    door.mkdir()
    node.mkdir()
    for f in DOORDIR.iterdir():
        shutil.copy(f, door / f.name)
    for p in PROGRAMS:
        shutil.copy(BIN / p, door / p)
    write_config(door, drop_file=str(node / kind.file_name))
    (node / kind.file_name).write_bytes(kind.make())
    for stale in ("DOOR.SYS",):  # the sample drop file of the demo is not used
        if kind.file_name != stale:
            (door / stale).unlink()
    return door, node


# host: (drop-file kind, command line, environment, start-up directory)
RECIPES = {
    "synchronet": ("doorsys", ["env", "DOOR_COM1=stdio", "{door}/batrun", "BFOLIO.BAT"],
                   {}, "door"),
    # ENiGMA's abracadabra module runs env with the install guide's args, {node}
    # and {dropFilePath} filled in, and only the menu's env (test_enigma_host
    # runs the snippet itself under the real host).
    "enigma": ("doorsys", ["/usr/bin/env", "DOOR_COM1=stdio", "BFOLIO_NODE=1",
                           "BFOLIO_DROPFILE={node}/DOOR.SYS", "BFOLIO_SZ_OPTIONS=-e",
                           "{door}/batrun", "BFOLIO.BAT"], {}, "door"),
    "mystic": ("doorsys", ["sh", "-c", "cd {door} && DOOR_COM1=stdio exec ./batrun BFOLIO.BAT"],
               {}, "node"),
}


@pytest.mark.parametrize("host", RECIPES)
def test_host_runs_the_door_on_stdio(host, tmp_path):
    kind_name, argv, env, start = RECIPES[host]
    kind = KIND[kind_name]
    door, node = install(tmp_path, kind)
    before = (node / kind.file_name).read_bytes()
    argv = [a.format(door=door, node=node) for a in argv]
    term = Terminal(argv, door if start == "door" else node, env=env)
    try:
        term.wait_for(WAIT, timeout=15)
        press(term, " ", MAIN_MENU)
        term.settle(0.1)
        term.send("q")
        assert term.wait_exit(timeout=15) == 0
    finally:
        term.close()
    end_of_run_files(door / "nodes" / "1" if "BFOLIO_NODE=1" in argv else door)
    after = (node / kind.file_name).read_bytes()
    assert after != before or kind.minutes_left(after) == 60
    assert kind.minutes_left(after) in (59, 60)


def test_modem_caller_on_a_serial_line(tmp_path):
    door, node = install(tmp_path, KIND["doorsys"])
    caller = Caller()  # the modem's end of the line
    console = Terminal([door / "batrun", "BFOLIO.BAT"], door,
                       env={"DOOR_COM1": caller.path}, encoding="utf-8")
    try:
        wait_until(lambda: "ANY KEY" in caller.text(), [console, caller], what="title")
        assert "Timeleft" in row(console, 24)  # the sysop watches at the console
        caller.send(" ")
        wait_until(lambda: "Main Menu" in caller.text(), [console, caller], what="menu")
        caller.send("q")
        assert console.wait_exit(timeout=15) == 0
    finally:
        console.close()
        caller.hangup()
    end_of_run_files(door)


def test_local_mode_at_the_console(tmp_path):
    kind = KIND["doorsys"]
    door, node = install(tmp_path, kind)
    (node / "DOOR.SYS").write_bytes(
        (node / "DOOR.SYS").read_bytes().replace(b"COM1:", b"COM0:", 1))
    # No DOOR_COM1: a host that names a line makes a "local" drop file a
    # remote call on it.
    console = Terminal([door / "batrun", "BFOLIO.BAT"], door, encoding="utf-8")
    try:
        wait_until(lambda: "(PBA) " in row(console, 24), [console], what="status line")
        console.send(F3)  # the printer flag off, shown on the status line
        wait_until(lambda: row(console, 24)[39:45] == "(BA)  ", [console], what="F3")
        console.send(" ")
        wait_until(lambda: "Main Menu" in console.text(), [console], what="menu")
        console.send("q")
        assert console.wait_exit(timeout=15) == 0
    finally:
        console.close()
    end_of_run_files(door)
    assert (node / "DOOR.SYS").read_bytes().split(b"\r\n")[6] == b"N"  # printer, written back
