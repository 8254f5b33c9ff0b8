"""The door installed as docs/install.md says, started the way each host
of the guide starts it: the six programs copied into the door directory,
the drop file in the host's own node directory as the host writes it, and
the host's command line exactly as the guide gives it."""

import shutil
import socket
import subprocess

import pytest

from conftest import BIN, DOORDIR, Terminal, write_config
from door_helpers import KIND, MAIN_MENU, WAIT, end_of_run_files, press
from install_guide import LONGEST_LINE, command_lines, enigma_args, mystic_data
from install_guide import synchronet_argv, synchronet_door_sys, synchronet_entries
from install_guide import synchronet_utf8_line
from telnet_caller import PlainCaller
from test_session import Caller, row, wait_until

F3 = "\x1bOR"
PROGRAMS = ("batrun", "bfolio19", "listedit", "listseek", "linerelay", "bfolio-admin")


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


def test_every_command_line_fits_synchronets_limit():
    lines = command_lines()
    assert len(lines) >= 7, lines  # three Synchronet, two Mystic, two sh
    for line in lines:
        assert len(line) <= LONGEST_LINE, f"{len(line)} characters: {line}"


def synchronet(line):
    """Synchronet's standard-I/O entry: node 1, GAP extended DOOR.SYS."""
    def start(door, node):
        drop = node / "DOOR.SYS"
        drop.write_bytes(synchronet_door_sys(1, "JOHN SMITH", 60))
        return synchronet_argv(line, door, 1, drop), door, drop
    return start


def enigma(door, node):
    """abracadabra runs `env` with the args, {node} and {dropFilePath}
    filled in, in cwd and with only the menu's env (test_enigma_host runs
    the snippet itself under the real host)."""
    drop = node / "DOOR.SYS"
    args = [a.replace("{node}", "1").replace("{dropFilePath}", str(drop))
            .replace("/opt/bfolio", str(door)) for a in enigma_args()]
    return ["/usr/bin/env", *args], door, drop


def mystic(door, node):
    """Mystic's DG data through /bin/sh, from Mystic's own directory."""
    drop = node / "DOOR.SYS"
    data = mystic_data()[0].replace("/opt/bfolio", str(door)).replace("%3", "1")
    return ["/bin/sh", "-c", data.replace("%P", f"{node}/")], node, drop


def minutes_left(drop):
    return int(drop.read_bytes().replace(b"\r\n", b"\n").split(b"\n")[18])


HOSTS = {
    "synchronet": (synchronet(synchronet_entries()[0]["Command Line"]), "cp437"),
    "synchronet utf-8": (synchronet(synchronet_utf8_line()), "utf-8"),
    "enigma": (enigma, "cp437"),
    "mystic": (mystic, "cp437"),
}


@pytest.mark.parametrize("host", HOSTS)
def test_host_runs_the_door_on_stdio(host, tmp_path):
    recipe, encoding = HOSTS[host]
    door, node = install(tmp_path, KIND["doorsys"])
    argv, cwd, drop = recipe(door, node)
    term = Terminal(argv, cwd, encoding=encoding)
    try:
        term.wait_for(WAIT, timeout=15)
        assert "\u2588" in term.text()  # the title's blocks, as this terminal shows them
        press(term, " ", MAIN_MENU)
        term.settle(0.1)
        term.send("q")
        assert term.wait_exit(timeout=15) == 0
    finally:
        term.close()
    end_of_run_files(door / "nodes" / "1")
    assert minutes_left(drop) in (59, 60)


def test_synchronet_socket_entry(tmp_path):
    """Synchronet's socket I/O: %h is its pass-through socket, from which it
    has taken telnet off already; the door speaks none there."""
    entry = synchronet_entries()[1]
    assert entry["I/O Method"] == "Socket"
    door, node = install(tmp_path, KIND["doorsys"])
    drop = node / "DOOR.SYS"
    drop.write_bytes(synchronet_door_sys(1, "JOHN SMITH", 60))
    net, host_end = socket.socketpair()
    fd = host_end.fileno()
    process = subprocess.Popen(synchronet_argv(entry["Command Line"], door, 1, drop, fd), cwd=door,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               pass_fds=(fd,))
    host_end.close()
    term = PlainCaller(net, process, door)
    try:
        term.wait_for(WAIT, timeout=15)
        assert b"\xff" not in term.raw  # no telnet negotiation
        press(term, " ", MAIN_MENU)
        term.settle(0.1)
        term.send("q")
        assert term.wait_exit(timeout=15) == 0
    finally:
        term.close()
    end_of_run_files(door / "nodes" / "1")
    assert minutes_left(drop) in (59, 60)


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
