"""The caller's line on a second pseudo-terminal standing in for a modem
line: the door sets it up as the drop file and the options say and gives
it back as it found it."""

import os
import subprocess
import termios
import time

import pytest

from conftest import BIN, doorsys_lines, write_lines

IFLAG, OFLAG, CFLAG, LFLAG, ISPEED, OSPEED = range(6)


@pytest.fixture
def line():
    """A pty in cooked mode at 9600 baud with HUPCL, as a getty would leave it."""
    master, slave = os.openpty()
    attrs = termios.tcgetattr(slave)
    attrs[ISPEED] = attrs[OSPEED] = termios.B9600
    attrs[CFLAG] |= termios.HUPCL
    attrs[LFLAG] |= termios.ECHO | termios.ICANON | termios.ISIG
    termios.tcsetattr(slave, termios.TCSANOW, attrs)
    found = termios.tcgetattr(master)
    name = os.ttyname(slave)
    os.close(slave)
    yield master, name, found
    os.close(master)


def start(run, door_dir, line, rate, *options):
    write_lines(door_dir / "DOOR.SYS", doorsys_lines(rate=rate))
    master, name, _ = line
    return run("bfolio19", door_dir, *options, env={"DOOR_COM1": name}, encoding="utf-8")


def wait_for_settings(master, test, timeout=10):
    deadline = time.monotonic() + timeout
    while not test(attrs := termios.tcgetattr(master)):
        assert time.monotonic() < deadline, f"line settings stayed {attrs[:6]}"
        time.sleep(0.05)
    return attrs


def test_locked_rate_opens_at_38400_and_the_line_is_given_back(run, door_dir, line):
    master, _, found = line
    term = start(run, door_dir, line, 28800, "LOCKED:38400")
    attrs = wait_for_settings(master, lambda a: a[OSPEED] == termios.B38400)
    assert attrs[LFLAG] & (termios.ECHO | termios.ICANON | termios.ISIG) == 0
    assert attrs[CFLAG] & termios.CRTSCTS  # switched on after a good open
    assert attrs[CFLAG] & termios.HUPCL == 0
    term.wait_for("Press [ANY KEY]")
    os.write(master, b" ")
    term.wait_for("Quit Boardfolio")
    os.write(master, b"Q")
    term.wait_exit(timeout=20)
    after = termios.tcgetattr(master)
    assert after[:4] == [found[IFLAG], found[OFLAG], found[CFLAG] & ~termios.HUPCL, found[LFLAG]]
    assert after[OSPEED] == termios.B9600


@pytest.mark.parametrize("rate, options, device, message", [
    (28800, [], None, "Error -2 opening comm port"),
    (38400, ["IRQ=16", "ADDR=&H3F8"], None, "Not able to set new IRQ and Address"),
    (38400, [], "/nonexistent/ttyS9", "Error -9 opening comm port"),
])
def test_a_line_that_cannot_open_ends_the_door(run, door_dir, line, rate, options, device,
                                                message):
    master, name, found = line
    write_lines(door_dir / "DOOR.SYS", doorsys_lines(rate=rate))
    term = run("bfolio19", door_dir, *options, env={"DOOR_COM1": device or name},
               encoding="utf-8")
    term.wait_for(message)
    assert term.wait_exit() != 0
    assert termios.tcgetattr(master)[:6] == found[:6]  # never touched


def test_the_door_ends_when_the_line_hangs_up(run, door_dir):
    master, slave = os.openpty()
    name = os.ttyname(slave)
    os.close(slave)
    write_lines(door_dir / "DOOR.SYS", doorsys_lines(rate=38400))
    before = (door_dir / "DOOR.SYS").stat().st_ino
    term = run("bfolio19", door_dir, env={"DOOR_COM1": name}, encoding="utf-8")
    term.wait_for("Press [ANY KEY]")
    os.close(master)  # the host drops the caller
    assert term.wait_exit(timeout=20) == 0
    assert (door_dir / "DOOR.SYS").stat().st_ino != before  # rewritten on the way out


def test_the_drivers_reason_follows_the_message_on_standard_error(door_dir):
    write_lines(door_dir / "DOOR.SYS", doorsys_lines(rate=38400))
    done = subprocess.run([BIN / "bfolio19", "BFOLIO.CFG"], cwd=door_dir, capture_output=True,
                          stdin=subprocess.DEVNULL, timeout=10,
                          env=dict(os.environ, DOOR_COM1="/nonexistent/ttyS9"))
    assert done.returncode != 0
    assert done.stderr == (b"Error -9 opening comm port: cannot open /nonexistent/ttyS9: "
                           b"No such file or directory\n")
