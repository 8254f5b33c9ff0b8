"""bfolio19's download as a remote caller: DList.txt, the protocol menu and a
real transfer of each protocol received with lrzsz over the caller's line."""

import shutil

import pytest

from caller_transfer import transfer_on_caller_side
from conftest import DOORDIR, board, doorsys_lines, find_dos_name, write_lines, write_list
from main_helpers import WAIT, back_at_menu, start_main

RULE = b"\xcd" * 79
BANNER = (b"\xb0" * 5 + b"\xb1" * 4 + b"\xb2" * 4 + b"\xdb" * 2 + b" Boardfolio  (Wide-Beta) Ver 2.1a "
          + b"\xdb" * 2 + b"\xb2" * 4 + b"\xb1" * 4 + b"\xb0" * 5)


def expected_dlist(boards):
    lines = [RULE, BANNER, RULE, b""]
    for name, number, baud in boards:
        lines.append(name.ljust(30) + b" " * 7 + number.ljust(14) + b" " * 17 + baud.ljust(7))
    return b"".join(line + b"\r\n" for line in lines)


THREE = [(b"Exactly thirty characters long", b"(217)555-0101", b"300"),
         (b"Comma, Inc.", b"(217)555-0102", b"14400"),
         (b"The Pit", b"(217)555-0103", b"28800")]


def three_boards(door_dir):
    write_list(door_dir, [board(n, name.decode(), BbsNumber=number.decode(), MaxBaud=baud.decode())
                          for n, (name, number, baud) in enumerate(THREE, 1)])


def test_q_at_the_protocol_menu_sends_nothing_but_writes_dlist(run, door_dir):
    three_boards(door_dir)
    write_lines(door_dir / "X_MODEM.BAT", ["touch RAN"])
    term = start_main(run, door_dir)
    term.send("7")
    term.wait_for("Choose a Transfer Protocal..").wait_for("[Q] Quit Transfer Menu")
    term.send("aq")
    back_at_menu(term)
    assert find_dos_name(door_dir, "DList.txt").read_bytes() == expected_dlist(THREE)
    assert not (door_dir / "RAN").exists()


RECEIVERS = {"x": ["rx", "-c", "DList.txt"], "y": ["rb"], "z": ["rz", "-y"]}


@pytest.mark.skipif(shutil.which("rz") is None, reason="lrzsz is not installed")
@pytest.mark.parametrize("protocol", ["x", "y", "z"])
def test_download_delivers_dlist_byte_for_byte_and_ends_cleanly(run, door_dir, tmp_path_factory,
                                                               protocol):
    three_boards(door_dir)
    bat = protocol.upper() + "_MODEM.BAT"
    for name in (bat, "send.sh", "dosname.sh"):  # the shipped ones
        shutil.copy(DOORDIR / name, door_dir / name)
    received = tmp_path_factory.mktemp("caller")
    term = start_main(run, door_dir)
    term.send("7")
    term.wait_for("Choose a Transfer Protocal..")
    term.send(protocol)
    assert transfer_on_caller_side(term, RECEIVERS[protocol], received) == 0
    assert b"receive command" not in term.raw  # sx's message stays off the line
    term.wait_for("DownLoad Complete", timeout=30)
    term.wait_for(WAIT).settle(1.0)
    assert term.shows("DownLoad Complete")  # no late byte of the transfer took the wait
    got = (received / "DList.txt").read_bytes()
    if protocol == "x":  # Xmodem pads the last block with Ctrl-Z
        got = got.rstrip(b"\x1a")
    assert got == expected_dlist(THREE)
    term.send(" ")
    back_at_menu(term)


@pytest.mark.skipif(shutil.which("sx") is None, reason="lrzsz is not installed")
@pytest.mark.parametrize("protocol", ["x", "y", "z"])
def test_a_download_the_caller_cancels_is_reported_failed(run, door_dir, protocol):
    three_boards(door_dir)
    for name in (protocol.upper() + "_MODEM.BAT", "send.sh", "dosname.sh"):
        shutil.copy(DOORDIR / name, door_dir / name)
    term = start_main(run, door_dir)
    term.send("7")
    term.wait_for("Choose a Transfer Protocal..")
    term.send(protocol)
    term.settle(0.5)
    term.send("\x18" * 10 + "\b" * 10)  # the caller's program cancels the transfer
    term.wait_for("DownLoad Failed", timeout=30).wait_for(WAIT)
    assert not term.shows("DownLoad Complete")
    term.send(" ")
    back_at_menu(term)


def test_s_switches_the_download_to_the_syncterm_directory(run, door_dir):
    write_list(door_dir, [board(1, "Telnet Board", BbsNumber="",
                                Address=b"bbs.example.net:2323".ljust(40, b"\0")),
                          board(2, "Phone Board")])
    write_lines(door_dir / "X_MODEM.BAT", ["cp %1 SENT"])
    term = start_main(run, door_dir)
    term.send("7")
    term.wait_for("Sending DList.txt").send("s")
    term.wait_for("Sending syncterm.lst").send("x")
    term.wait_for("DownLoad Complete").wait_for(WAIT)
    term.send(" ")
    back_at_menu(term)
    assert (door_dir / "SENT").read_bytes() == (
        b"[Telnet Board]\r\n\tConnectionType =Telnet\r\n\tAddress        =bbs.example.net\r\n"
        b"\tPort           =2323\r\n\tComment        =Springfield, IL\r\n\r\n")
    assert b"bbs.example.net:2323\r\n" in find_dos_name(door_dir, "DList.txt").read_bytes()


def test_in_local_mode_the_console_is_told_where_the_file_is(run, door_dir):
    # No sender starts: it would wait on the console for a receiver.
    three_boards(door_dir)
    write_lines(door_dir / "DOOR.SYS", doorsys_lines(port="COM0:"))
    write_lines(door_dir / "Z_MODEM.BAT", ["touch RAN"])
    write_lines(door_dir / "Active.dat", ["RETURN"])
    term = run("bfolio19", door_dir, "DOORSYS", remote=False)
    term.wait_for("Choose thy Fate").send("7")
    term.wait_for("Choose a Transfer Protocal..").send("z")
    term.wait_for("Local mode: nothing is sent. The file to copy is")
    term.wait_for(str(find_dos_name(door_dir, "DList.txt").resolve()))  # the next line
    term.wait_for(WAIT).send(" ")
    back_at_menu(term)
    assert not (door_dir / "RAN").exists()
