"""A call that outlives its caller never harms the next call on its node:
the host gave the old call no signal and kept its line open, silent. The
next call on the node ends it and starts fresh; a program of the old call
that lingers on after its batrun never touches the new call's files; and a
call whose drop file has gone stops at once instead of looping."""

import os
import signal
import time

from conftest import BIN, Terminal
from door_helpers import KIND, MAIN_MENU, WAIT, doorsys, install_door, press, sample_boards
from door_helpers import start_door

SEARCH_MENU = "Search Menu"


def node_door(tmp_path):
    """A door directory and node 2's drop file, as a host lays them out."""
    door = install_door(tmp_path, boards=sample_boards())
    (door / "DOOR.SYS").unlink()
    drop = tmp_path / "drop" / "node2" / "DOOR.SYS"
    drop.parent.mkdir(parents=True)
    return door, drop


ENV = {"DOOR_COM1": "stdio", "BFOLIO_NODE": "2"}


def call(door, drop, name, minutes=60):
    """The host writes the node's drop file and starts a call on node 2."""
    drop.write_bytes(doorsys(name=name, minutes=minutes))
    return start_door(door, KIND["doorsys"], env={**ENV, "BFOLIO_DROPFILE": str(drop)})


def children(pid):
    with open(f"/proc/{pid}/task/{pid}/children") as f:
        return [int(p) for p in f.read().split()]


def gone(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().split(")")[1].split()[0] == "Z"
    except FileNotFoundError:
        return True


def wait_for(check, timeout, what):
    deadline = time.monotonic() + timeout
    while not check():
        assert time.monotonic() < deadline, what
        time.sleep(0.05)


def test_a_silent_call_is_ended_by_the_next_call_on_its_node(tmp_path):
    door, drop = node_door(tmp_path)
    old = call(door, drop, "ANN ABLE")
    new = None
    try:
        old.wait_for(WAIT, timeout=15)
        press(old, " ", MAIN_MENU)
        press(old, "3", SEARCH_MENU)  # in listseek, Temp.bat on its way back
        programs = children(old.child.pid)
        # The caller has gone; the host neither signals nor closes his line.
        new = call(door, drop, "BOB BAKER", minutes=40)
        new.wait_for(WAIT, timeout=15)  # a new call: the title screen
        old.wait_exit(timeout=5)  # its batrun
        wait_for(lambda: all(gone(p) for p in programs), 1, "the old listseek still runs")
        assert "An earlier call still held node 2" in bytes(new.raw).decode("cp437")
        press(new, " ", MAIN_MENU)
        press(new, "3", SEARCH_MENU)
        press(new, "Q", MAIN_MENU)  # back through the node's own Temp.bat
        new.send("q")
        assert new.wait_exit(timeout=15) == 0
        assert b"BOB BAKER" in drop.read_bytes()
    finally:
        old.close()
        if new:
            new.close()


def test_a_lingering_program_of_an_old_call_leaves_the_new_calls_files_alone(tmp_path):
    door, drop = node_door(tmp_path)
    # The old call's batrun under a shell that stays, so that its end sends
    # no hang-up to the terminal's programs.
    drop.write_bytes(doorsys(name="ANN ABLE"))
    old = Terminal(["sh", "-c", f"{BIN / 'batrun'} BFOLIO.BAT; sleep 30"], door,
                   env={**ENV, "BFOLIO_DROPFILE": str(drop)})
    new = None
    try:
        old.wait_for(WAIT, timeout=15)
        press(old, " ", MAIN_MENU)
        [batrun] = children(old.child.pid)
        lingering = children(batrun)
        assert lingering, "no main program under the old batrun"
        os.kill(batrun, signal.SIGKILL)  # its batrun is gone, bfolio19 is not
        new = call(door, drop, "BOB BAKER", minutes=40)
        new.wait_for(WAIT, timeout=15)
        press(new, " ", MAIN_MENU)
        press(new, "3", SEARCH_MENU)
        written = drop.read_bytes()
        for pid in lingering:  # the old main program's own time-out, say
            os.kill(pid, signal.SIGHUP)
        wait_for(lambda: all(gone(pid) for pid in lingering), 10, "old bfolio19 still runs")
        assert drop.read_bytes() == written  # not written back by the old call
        assert (door / "nodes" / "2" / "Temp.bat").exists()
        press(new, "Q", MAIN_MENU)  # the new call's Temp.bat is still there
        new.send("q")
        assert new.wait_exit(timeout=15) == 0
    finally:
        old.close()
        if new:
            new.close()


def test_a_call_whose_drop_file_has_gone_stops_at_once(tmp_path):
    door, drop = node_door(tmp_path)
    term = call(door, drop, "ANN ABLE")
    try:
        term.wait_for(WAIT, timeout=15)
        press(term, " ", MAIN_MENU)
        press(term, "3", SEARCH_MENU)
        drop.unlink()  # the host removed it
        term.send("Q")  # back to the main program, which cannot start
        assert term.wait_exit(timeout=15) != 0
        # Said once: on the screen and as the host's log line, both on this
        # terminal; no second program runs into the same failure.
        assert bytes(term.raw).count(b"Could not find") == 2
    finally:
        term.close()
