"""Starting bfolio19 as a remote caller, for the test_main_* files."""

import fcntl
import os
import pathlib
import struct

from conftest import doorsys_lines, hang_up, wait_gone, write_config, write_lines  # noqa: F401

WAIT = "Press [ANY KEY] to continue:"
MENU = "Choose thy Fate"


def start_main(run, door_dir, name="JOHN SMITH", returning=True):
    """bfolio19 at its main menu (returning) or at its title screen."""
    write_config(door_dir)
    write_lines(door_dir / "DOOR.SYS", doorsys_lines(name=name))
    if returning:
        write_lines(door_dir / "Active.dat", ["RETURN"])
    term = run("bfolio19", door_dir, "DOORSYS")
    term.wait_for(MENU if returning else WAIT)
    return term


def back_at_menu(term):
    """Waits for the menu to be drawn afresh after a key."""
    term.wait_for(MENU)
    term.settle(0.2)


def list_lock_is_free(door_dir):
    """Whether another node could take the list's exclusive lock now."""
    fd = os.open(door_dir / "List.dat", os.O_RDWR)
    try:
        fcntl.fcntl(fd, fcntl.F_OFD_SETLK, struct.pack("hhqqi4x", fcntl.F_WRLCK, 0, 0, 0, 0))
        return True
    except BlockingIOError:
        return False
    finally:
        os.close(fd)


def holds_the_list(term, door_dir):
    """Whether the program has List.dat open (a replaced one too) or locked."""
    fds = pathlib.Path(f"/proc/{term.child.pid}/fd")
    opened = any("list.dat" in os.readlink(fd).lower() for fd in fds.iterdir())
    return opened or not list_lock_is_free(door_dir)
