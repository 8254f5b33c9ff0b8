"""A real remote upload: listedit hands off to the shipped upload batch file
of each protocol through batrun, the caller sends the file with lrzsz, and
the next listedit run installs it as the board's advertisement."""

import shutil
import time

import pytest

from caller_transfer import transfer_on_caller_side
from conftest import BIN, DOORDIR, Terminal, board, doorsys_lines, read_list, write_config
from conftest import write_lines, write_list

ADVERT = b"\x1b[2J\x1b[1;33mStarbase BBS\x1b[0m - call us!\r\n" * 20

MODIFY_TEMP_BAT = ["LISTEDIT.EXE BFOLIO.CFG DOORSYS", "If Exist End.Dat goto End1",
                   "If Exist Temp1.bat goto Temp", "Goto End", "", ":Temp", "Temp1.bat", "",
                   ":End", "BFOLIO.BAT", "", ":End1"]


@pytest.fixture
def shipped_door(door_dir):
    for f in DOORDIR.iterdir():
        shutil.copy(f, door_dir / f.name)
    write_config(door_dir, fifth="YES")
    write_lines(door_dir / "DOOR.SYS", doorsys_lines())
    return door_dir


def active_dat(door_dir):
    path = door_dir / "Active.dat"
    return path.read_bytes() if path.exists() else None


# The caller's sender, and what the door's receiver sends first: rz its
# ZRINIT header, rx and rb a "C" for a CRC transfer.
SENDERS = {"X": (["sx", "-q"], b"C"), "Y": (["sb", "-q"], b"C"), "Z": (["sz", "-q"], b"**\x18B0")}


@pytest.mark.skipif(shutil.which("rz") is None, reason="lrzsz is not installed")
@pytest.mark.parametrize("protocol", ["X", "Y", "Z"])
def test_upload_installs_the_advertisement_and_ends_cleanly(shipped_door, tmp_path_factory,
                                                             protocol):
    door_dir = shipped_door
    write_list(door_dir, [board(1, "The Pit"), board(2, "Starbase BBS")])
    write_lines(door_dir / "Active.dat", ["EDIT"])
    write_lines(door_dir / "Temp.bat", MODIFY_TEMP_BAT)
    sent = tmp_path_factory.mktemp("caller") / "starbase.ans"
    sent.write_bytes(ADVERT)

    # The host has just run the modify variant of Temp.bat.
    term = Terminal([BIN / "batrun", "Temp.bat"], door_dir, env={"DOOR_COM1": "stdio"})
    try:
        term.wait_for("Name of BBS you wish to Edit?").enter("Starbase BBS")
        term.wait_for("Choose thy Fate").send("U")
        term.wait_for("Do you wish to upload an ANSI advertisement screen?").send("Y")
        term.wait_for("What is the Filename of the Screen?").enter("myad.ans")
        term.wait_for("Choose a Transfer Protocal..")
        shown = len(term.raw)
        term.send(protocol)
        sender, ready = SENDERS[protocol]
        while ready not in term.raw[shown:]:  # the receiver on the line asks for the file
            assert term.pump(), "the chain ended before the transfer"
        # The sender ends by itself, long before it would resend anything
        # (lrzsz waits 60 s for an answer); the helper's 30 s cut it short.
        assert transfer_on_caller_side(term, sender + [str(sent)], sent.parent,
                                       pending=bytes(term.raw[shown:])) == 0
        term.wait_for("Upload Complete", timeout=20)
        # Nothing the sender sent late reaches listedit as a key: the wait
        # after the notice still stands.
        term.wait_for("Press [ANY KEY] to continue:").settle(1.0)
        assert term.shows("Upload Complete") and not term.shows("Choose thy Fate")
        term.send(" ")
        term.wait_for("Choose thy Fate").settle(1.0)
        assert "What " not in term.text()  # no key opened a dialogue
        term.send("Q")
        # The hand-back; Temp.bat then goes on to BFOLIO.BAT, whose main
        # program this test does not follow.
        deadline = time.monotonic() + 10
        while active_dat(door_dir) != b"RETURN\r\n" and time.monotonic() < deadline:
            term.pump()  # a busy machine may take a while over the hand-back
        assert active_dat(door_dir) == b"RETURN\r\n"
    finally:
        term.close()

    assert (door_dir / "AD_2").read_bytes() == ADVERT  # without Xmodem's padding
    assert not any(p.name.upper() in ("MYAD.ANS", ".UPLOAD") for p in door_dir.iterdir())
    records = read_list(door_dir)
    assert (records[0]["HasAdvert"], records[1]["HasAdvert"]) == (0, 1)
    assert not (door_dir / "Temp1.bat").exists()
