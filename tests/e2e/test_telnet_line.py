"""The caller on a network line: a telnet socket that the host hands over in
DOOR32.SYS or names in DOOR_COMn=socket:N, where the door speaks telnet
itself, and a plain tcp:HOST:PORT connection that the door opens. File
transfers cross the telnet layer through the door's relay."""

import shutil
import socket

import pytest

from conftest import BIN, Terminal, board, write_config
from door_helpers import KIND, MAIN_MENU, WAIT, end_of_run_files, install_door, press
from door_helpers import sample_boards, start_door
from telnet_caller import BINARY, DO, ECHO, SGA, WILL, PlainCaller, call_door, door32, spawn_door
import test_door_chain as chain

needs_lrzsz = pytest.mark.skipif(shutil.which("sz") is None, reason="lrzsz is not installed")

# A board name holding 0xFF (CP437's blank): on the screen and in the
# downloaded list it must arrive whole, so the door doubled it.
IAC_NAME = "The\xa0Pit"
# An advertisement with 0xFF, CR NUL and CR LF in it: the upload arrives
# byte for byte only if the relay took IAC IAC back to one 0xFF and left
# the CRs alone.
ADVERT = b"\x1b[1;33mOWL\xff\xff BBS\r\x00\r\n\xff\x1b[0m\r\n"


def door32_door(door_dir):
    boards = sample_boards()
    boards[0] = board(1, IAC_NAME, Owner="MARY JONES")
    install_door(door_dir, KIND["doorsys"], boards=boards)
    write_config(door_dir, drop_file="door32.sys")
    (door_dir / "DOOR.SYS").unlink()
    return door_dir


def start_on_door32(door_dir):
    def start(host_end):
        fd = host_end.fileno()
        (door_dir / "door32.sys").write_bytes(door32(fd))
        return spawn_door(door_dir, [BIN / "batrun", "BFOLIO.BAT"], keep_fd=fd)
    return start


@needs_lrzsz
def test_whole_call_on_a_door32_socket(tmp_path_factory):
    door_dir = door32_door(tmp_path_factory.mktemp("door"))
    (door_dir / "AD_2").write_bytes(chain.STARBASE_AD)
    caller_dir = tmp_path_factory.mktemp("caller")
    advert = caller_dir / "owl.ans"
    advert.write_bytes(ADVERT)
    term = call_door(start_on_door32(door_dir), door_dir)
    try:
        term.wait_for(WAIT, timeout=15)
        assert term.decoder.asked[:5] == [(WILL, ECHO), (WILL, SGA), (DO, SGA), (WILL, BINARY),
                                          (DO, BINARY)]
        press(term, " ", MAIN_MENU)
        press(term, "1", WAIT)
        assert IAC_NAME in term.text()
        press(term, " ", MAIN_MENU)
        chain.search(term, door_dir, "DOOR32")
        chain.add_with_advert(term, door_dir, "DOOR32", advert)
        assert chain.file_of(door_dir, "AD_3") == ADVERT
        chain.download(term, door_dir, caller_dir)
        assert IAC_NAME.encode("cp437") in (caller_dir / "DList.txt").read_bytes()
        term.settle(0.1)
        term.send("Q")
        assert term.wait_exit(timeout=15) == 0
    finally:
        term.close()
    end_of_run_files(door_dir)
    written = (door_dir / "door32.sys").read_bytes().split(b"\n")
    assert written[8] in (b"59", b"60") and written[1] != b""


@needs_lrzsz
def test_a_named_line_wins_over_the_door32_socket(tmp_path_factory):
    """DOOR32.SYS names a telnet socket (type 2), but the host has taken the
    telnet layer off already, and the sysop names the line DOOR_COM1=fd:N:
    the door sends no negotiation, and 0xFF passes unchanged both ways, on
    the screen, in what is typed and in both transfers."""
    door_dir = door32_door(tmp_path_factory.mktemp("door"))
    caller_dir = tmp_path_factory.mktemp("caller")
    advert = caller_dir / "owl.ans"
    advert.write_bytes(ADVERT)

    def start(host_end):
        fd = host_end.fileno()
        (door_dir / "door32.sys").write_bytes(door32(fd))
        return spawn_door(door_dir, [BIN / "batrun", "BFOLIO.BAT"],
                          env={"DOOR_COM1": f"fd:{fd}"}, keep_fd=fd)

    term = call_door(start, door_dir, caller=PlainCaller)
    try:
        term.wait_for(WAIT, timeout=15)
        assert b"\xff" not in term.raw  # no telnet negotiation
        press(term, " ", MAIN_MENU)
        press(term, "1", WAIT)
        assert b"The\xffPit" in term.raw and b"\xff\xff" not in term.raw
        press(term, " ", MAIN_MENU)
        press(term, "3", "Search Menu")
        term.send("a").wait_for("Full or Partial BBS name to search for:")
        term.enter("\xa0").wait_for(IAC_NAME).wait_for("Continue Search")  # a lone 0xFF typed
        term.send("c").wait_for("No more matches found")
        press(term, " ", "Search Menu")
        press(term, "q", MAIN_MENU)
        chain.add_with_advert(term, door_dir, "DOOR32", advert)
        assert chain.file_of(door_dir, "AD_3") == ADVERT
        chain.download(term, door_dir, caller_dir)
        assert IAC_NAME.encode("cp437") in (caller_dir / "DList.txt").read_bytes()
        term.settle(0.1)
        term.send("Q")
        assert term.wait_exit(timeout=15) == 0
    finally:
        term.close()


def test_telnet_client_sees_the_stdio_callers_screens(tmp_path_factory):
    """inetutils telnet on DOOR_COM1=socket:N, against the same door on
    stdio: the main menu cell by cell."""
    telnet = shutil.which("telnet")
    if telnet is None:
        pytest.skip("no telnet client (Debian package inetutils-telnet)")
    plain_dir = install_door(tmp_path_factory.mktemp("plain"), boards=sample_boards())
    plain = start_door(plain_dir)
    try:
        plain.wait_for(WAIT, timeout=15)
        press(plain, " ", MAIN_MENU).settle(0.3)
        want = plain.lines()
        plain.send("q")
        plain.wait_exit(timeout=15)
    finally:
        plain.close()

    door_dir = install_door(tmp_path_factory.mktemp("door"), boards=sample_boards())
    listener = socket.create_server(("127.0.0.1", 0))
    client = Terminal([telnet, "127.0.0.1", str(listener.getsockname()[1])], door_dir)
    host_end, _ = listener.accept()
    listener.close()
    fd = host_end.fileno()
    door = spawn_door(door_dir, [BIN / "batrun", "BFOLIO.BAT"], env={"DOOR_COM1": f"socket:{fd}"},
                      keep_fd=fd)
    host_end.close()
    try:
        client.wait_for(WAIT, timeout=15)
        press(client, " ", MAIN_MENU).settle(0.3)
        assert client.lines() == want
        # Enter from the client (a bare CR once binary is agreed, CR LF or
        # CR NUL before) is one key, or the search would take the rest for
        # its next question.
        chain.search(client, door_dir, "DOORSYS")
        client.send("q")
        assert door.wait(timeout=15) == 0
    finally:
        client.close()
        if door.poll() is None:
            door.kill()
    end_of_run_files(door_dir)


def test_tcp_line_is_plain(tmp_path):
    """DOOR_COM1=tcp:HOST:PORT: the door connects out and sends no telnet."""
    door_dir = install_door(tmp_path, boards=sample_boards())
    listener = socket.create_server(("127.0.0.1", 0))
    port = listener.getsockname()[1]
    door = spawn_door(door_dir, [BIN / "batrun", "BFOLIO.BAT"],
                      env={"DOOR_COM1": f"tcp:127.0.0.1:{port}"})
    listener.settimeout(15)
    line, _ = listener.accept()
    listener.close()
    line.settimeout(15)
    got = b""
    try:
        while b"ANY KEY" not in got:
            got += line.recv(65536)
        assert b"\xff" not in got
        line.sendall(b" ")
        while b"Main Menu" not in got:
            got += line.recv(65536)
        line.sendall(b"q")
        assert door.wait(timeout=15) == 0
    finally:
        line.close()
        if door.poll() is None:
            door.kill()
    end_of_run_files(door_dir)


def test_closed_socket_is_a_lost_carrier(tmp_path):
    door_dir = door32_door(tmp_path)
    term = call_door(start_on_door32(door_dir), door_dir)
    try:
        press(term.wait_for(WAIT, timeout=15), " ", MAIN_MENU)
        # A time left the write-back cannot leave as it is.
        lines = (door_dir / "door32.sys").read_bytes().split(b"\n")
        lines[8] = b"999"
        (door_dir / "door32.sys").write_bytes(b"\n".join(lines))
        term.hang_up()
        assert term.child.process.wait(timeout=15) == 0
    finally:
        term.close()
    written = (door_dir / "door32.sys").read_bytes().split(b"\n")
    assert written[8] in (b"59", b"60")  # the write-back's
    assert b"END" in (door_dir / "End.Dat").read_bytes()
