"""listedit's advertisement upload: the offer, the hand-off files, the resume
and the local upload through the sysop's shell."""

import os
import socket
import struct
import subprocess

import pytest

from conftest import BIN, board, doorsys_lines, read_list, write_config, write_lines, write_list
from main_helpers import holds_the_list


def start(run, door_dir, mode, fifth="YES"):
    write_config(door_dir, fifth=fifth)
    write_lines(door_dir / "DOOR.SYS", doorsys_lines())
    if mode:
        write_lines(door_dir / "Active.dat", [mode])
    return run("listedit", door_dir, "DOORSYS")


BOARDS = [board(n, f"Board {n}") for n in range(1, 13)]


@pytest.mark.parametrize("protocol", ["X", "z"])
def test_remote_hand_off_writes_the_upload_files(run, door_dir, protocol):
    write_list(door_dir, BOARDS)
    (door_dir / "AD_12").write_bytes(b"old")
    term = start(run, door_dir, "EDIT")
    term.wait_for("Name of BBS you wish to Edit?").enter("board 12")
    term.wait_for("Choose thy Fate").send("U")
    term.wait_for("Do you wish to upload an ANSI advertisement screen?").send("y")
    term.wait_for("What is the Filename of the Screen?").enter("myad.ans")
    term.wait_for("Choose a Transfer Protocal..").send(protocol)
    assert term.wait_exit() == 0
    assert (door_dir / "Temp.dat").read_bytes() == b" 12 \r\n 1 \r\n 0 \r\nMYAD.ANS\r\n"
    assert (door_dir / "Active.dat").read_bytes() == b"PROT\r\n"
    assert (door_dir / "Temp.bat").read_bytes() == (
        b"LISTEDIT.EXE BFOLIO.CFG DOORSYS\r\nTemp1.bat\r\nBFOLIO.BAT\r\n")
    assert (door_dir / "Temp1.bat").read_bytes() == (
        protocol.upper().encode() + b"u_modem.bat\r\nTemp.bat\r\n")
    assert (door_dir / "End.Dat").exists()
    assert (door_dir / "AD_12").read_bytes() == b"old"  # until the new one is installed


MY_AD = b"\x1b[1;33mMy board\r\n"


@pytest.mark.parametrize("where,content,shown,has_advert", [
    (".upload/MYAD.ANS", MY_AD, "Upload Complete", 1),
    (".upload/myad.ans", MY_AD + b"\x1a" * 100, "Upload Complete", 1),  # Xmodem's padding
    (None, None, "Upload Failed", 0),
    # Only what the transfer brought is installed, never a file of that
    # name in the door directory.
    ("MYAD.ANS", MY_AD, "Upload Failed", 0),
    (".upload/MYAD.ANS", b"x" * (64 * 1024 + 1), "The screen may be at most 64 KiB; MYAD.ANS is larger.",
     0),
])
def test_resume_in_edit_mode_installs_what_the_transfer_brought(run, door_dir, where, content,
                                                                shown, has_advert):
    write_list(door_dir, BOARDS)
    write_lines(door_dir / "Temp.dat", [" 12 ", " 1 ", " 0 ", "MYAD.ANS"])
    write_lines(door_dir / "Temp1.bat", ["Zu_modem.bat", "Temp.bat"])
    (door_dir / ".upload").mkdir()
    if where:
        (door_dir / where).write_bytes(content)
    term = start(run, door_dir, "PROT")
    term.wait_for(shown).send(" ")
    term.wait_for("Choose thy Fate").send("Q")
    assert term.wait_exit() == 0
    assert not (door_dir / "Temp1.bat").exists()
    assert read_list(door_dir)[11]["HasAdvert"] == has_advert
    assert (door_dir / "AD_12").exists() == bool(has_advert)
    if has_advert:
        assert (door_dir / "AD_12").read_bytes() == MY_AD
    if where == "MYAD.ANS":
        assert (door_dir / where).read_bytes() == content  # the sysop's file stays
    assert not (door_dir / ".upload").exists()


@pytest.mark.parametrize("content,shown", [
    (None, "Upload Failed"),  # the transfer failed, or the caller hung up in it
    (b"x" * (64 * 1024 + 1), "The screen may be at most 64 KiB; MYAD.ANS is larger."),
])
def test_an_upload_that_fails_keeps_the_old_advertisement(run, door_dir, content, shown):
    write_list(door_dir, BOARDS[:11] + [board(12, "Board 12", HasAdvert=1)])
    (door_dir / "AD_12").write_bytes(b"old")
    write_lines(door_dir / "Temp.dat", [" 12 ", " 1 ", " 0 ", "MYAD.ANS"])
    (door_dir / ".upload").mkdir()
    if content:
        (door_dir / ".upload" / "MYAD.ANS").write_bytes(content)
    term = start(run, door_dir, "PROT")
    term.wait_for(shown).send(" ")
    term.wait_for("Choose thy Fate").send("Q")
    assert term.wait_exit() == 0
    assert read_list(door_dir)[11]["HasAdvert"] == 1
    assert (door_dir / "AD_12").read_bytes() == b"old"


def test_remote_names_already_in_the_door_directory_are_refused(run, door_dir):
    # A sysop's own file, and drop files of every kind, whichever this run
    # reads (DOOR.SYS here).
    write_list(door_dir, BOARDS)
    (door_dir / "NOTES.TXT").write_bytes(b"sysop's notes")
    term = start(run, door_dir, "EDIT")
    term.wait_for("Name of BBS you wish to Edit?").enter("board 12")
    term.wait_for("Choose thy Fate").send("U")
    term.wait_for("Do you wish to upload an ANSI advertisement screen?").send("y")
    refusals = [("notes.txt", "That name is already in use: NOTES.TXT")] + [
        (name, "That name belongs to the door: " + name.upper())
        for name in ["pcboard.sys", "DOOR32.SYS", "dorinfo1.def", "CALLINFO.BBS", "list.new"]]
    for typed, message in refusals:
        term.wait_for("What is the Filename of the Screen?").enter(typed)
        term.wait_for(message)
    term.wait_for("What is the Filename of the Screen?").enter("notes2.txt")
    term.wait_for("Choose a Transfer Protocal..").send("z")
    assert term.wait_exit() == 0
    assert (door_dir / "Temp.dat").read_bytes().endswith(b"\r\nNOTES2.TXT\r\n")
    assert (door_dir / "NOTES.TXT").read_bytes() == b"sysop's notes"
    # Ready for this upload alone, with the board it is for.
    assert [p.name for p in (door_dir / ".upload").iterdir()] == [".board"]


@pytest.mark.parametrize("deleted,installed_at", [
    ("Board 3", 11),  # board 12 moved up a place during the transfer
    ("Board 12", None),  # the board itself is gone
])
def test_resume_finds_the_board_another_node_moved_or_deleted(run, door_dir, deleted,
                                                              installed_at):
    write_list(door_dir, BOARDS)
    term = start(run, door_dir, "EDIT")
    term.wait_for("Name of BBS you wish to Edit?").enter("board 12")
    term.wait_for("Choose thy Fate").send("U")
    term.wait_for("Do you wish to upload an ANSI advertisement screen?").send("y")
    term.wait_for("What is the Filename of the Screen?").enter("myad.ans")
    term.wait_for("Choose a Transfer Protocal..").send("z")
    assert term.wait_exit() == 0
    # Meanwhile another node deletes a board, and the transfer brings the file.
    left = [b for b in BOARDS if b[112:142].rstrip() != deleted.encode()]
    write_list(door_dir, [struct.pack("<h", n) + b[2:] for n, b in enumerate(left, 1)])
    (door_dir / ".upload" / "MYAD.ANS").write_bytes(MY_AD)
    term = start(run, door_dir, "PROT")
    if installed_at:
        term.wait_for("Upload Complete").send(" ")
        term.wait_for("Choose thy Fate").send("Q")
    else:
        term.wait_for("That board was deleted or changed on another node; nothing was saved.")
        term.send(" ")
    assert term.wait_exit() == 0
    records = read_list(door_dir)
    assert [r["HasAdvert"] for r in records] == [int(n == installed_at) for n in range(1, 12)]
    assert sorted(p.name for p in door_dir.glob("AD_*")) == (
        [f"AD_{installed_at}"] if installed_at else [])
    if installed_at:
        assert records[installed_at - 1]["BbsName"].rstrip() == b"Board 12"
        assert (door_dir / f"AD_{installed_at}").read_bytes() == MY_AD


HOSTILE = (b"\x1b[2J\x1b[1;33mWELCOME\x1b[0m\r\n"
           b"\x1b[6n\x1b[5n\x1b[c\x1b[>c\x1bZ\x05\x1b[18t"  # requests a terminal answers
           b"\x1b[0;13;\"echo owned\";13p"  # ANSI.SYS key redefinition
           b"\x1b]52;c;?\x07\x1bP$qm\x1b\\\x1b_apc\x1b\\\x1b^pm\x1b\\"  # control strings
           b"\x1b[?25l\x1b(0\x0e\x1bc"  # mode, character set and reset
           b"\x1b[5;10HTO THE BOARD\r\n")


def view_harmlessly(run, door_dir):
    """Another caller views board 1's screen; his terminal would type its
    answers as keys. Nothing it would act on reaches him."""
    write_lines(door_dir / "Active.dat", ["RETURN"])
    viewer = run("bfolio19", door_dir, "DOORSYS")
    answers = []
    viewer.screen.write_process_input = answers.append
    viewer.wait_for("Choose thy Fate").send("2")
    viewer.wait_for("View Ansi")
    shown = len(viewer.raw)
    viewer.send("v").wait_for("TO THE BOARD")
    screen = bytes(viewer.raw[shown:])
    assert answers == []
    for request in [b"\x1b[6n", b"\x1b[5n", b"\x1b[c", b"\x1b[>c", b"\x1bZ", b"\x05", b"p",
                    b"\x1b]", b"\x1bP", b"\x1b_", b"\x1b^", b"\x1b[?", b"\x1b(", b"\x0e",
                    b"\x1bc", b"\x1b[18t"]:
        assert request not in screen
    assert viewer.shows("WELCOME")
    viewer.send(" ").wait_for("View Ansi").send("q")


def test_an_installed_screen_reaches_a_viewer_harmless(run, door_dir):
    write_list(door_dir, [board(1, "Ad Board")])
    write_lines(door_dir / "Temp.dat", [" 1 ", " 1 ", " 0 ", "MYAD.ANS"])
    (door_dir / ".upload").mkdir()
    (door_dir / ".upload" / "MYAD.ANS").write_bytes(HOSTILE)
    term = start(run, door_dir, "PROT")
    term.wait_for("Upload Complete").send(" ")
    term.wait_for("Choose thy Fate").send("Q")
    assert term.wait_exit() == 0
    assert read_list(door_dir)[0]["HasAdvert"] == 1
    view_harmlessly(run, door_dir)


def test_a_screen_installed_before_the_cleaning_reaches_a_viewer_harmless(run, door_dir):
    write_config(door_dir)
    write_lines(door_dir / "DOOR.SYS", doorsys_lines())
    write_list(door_dir, [board(1, "Ad Board", HasAdvert=1)])
    (door_dir / "AD_1").write_bytes(HOSTILE)
    view_harmlessly(run, door_dir)
    assert (door_dir / "AD_1").read_bytes() == HOSTILE  # cleaned as it is shown


@pytest.mark.parametrize("name", ["LIST.DAT", "AD_3", "SUBDIR"])
def test_resume_refuses_a_door_file_or_a_directory(run, door_dir, name):
    write_list(door_dir, BOARDS)
    before = (door_dir / "List.dat").read_bytes()
    (door_dir / "AD_3").write_bytes(b"ad of 3")
    (door_dir / "subdir").mkdir()
    write_lines(door_dir / "Temp.dat", [" 1 ", " 0 ", " 1 ", name])
    term = start(run, door_dir, "PROT")
    term.wait_for("Upload Failed").send(" ")
    term.wait_for("Is all the info Shown Correct? (Y/N)").send("Y")
    assert term.wait_exit() == 0
    assert (door_dir / "List.dat").read_bytes() == before
    assert (door_dir / "AD_3").read_bytes() == b"ad of 3"
    assert (door_dir / "subdir").is_dir()


@pytest.mark.parametrize("quit_at_protocols,kept,has_advert", [
    (False, True, 0),  # N to the offer: the file stays, the save writes 0
    (True, True, 1),  # Q at the protocol menu: the board keeps its screen
])
def test_leaving_the_offer_before_a_transfer(run, door_dir, quit_at_protocols, kept,
                                             has_advert):
    write_list(door_dir, [board(1, "Starbase BBS", HasAdvert=1)])
    (door_dir / "AD_1").write_bytes(b"kept")
    term = start(run, door_dir, "EDIT")
    term.wait_for("Name of BBS you wish to Edit?").enter("Starbase BBS")
    term.wait_for("Choose thy Fate").send("U")
    offer = term.wait_for("Do you wish to upload an ANSI advertisement screen?")
    if quit_at_protocols:
        offer.send("y").wait_for("What is the Filename of the Screen?").enter("myad.ans")
        term.wait_for("Choose a Transfer Protocal..").send("q")
    else:
        offer.send("n")
    term.wait_for("Choose thy Fate").send("Q")
    assert term.wait_exit() == 0
    assert read_list(door_dir)[0]["HasAdvert"] == has_advert
    assert (door_dir / "AD_1").exists() == kept
    assert not (door_dir / "Temp.dat").exists()


@pytest.mark.parametrize("missing", ["Temp.dat", "Active.dat"])
def test_missing_hand_off_file_stops_with_an_error(run, door_dir, missing):
    term = start(run, door_dir, None if missing == "Active.dat" else "PROT")
    assert term.wait_exit() == 1
    assert term.lines()[0].rstrip() == f"Cannot open {missing}: No such file or directory"
    assert (door_dir / "End.Dat").exists()
    assert not (door_dir / "Temp.bat").exists()


def test_local_upload_through_the_shell_installs_the_advertisement(run, door_dir,
                                                                   tmp_path_factory):
    sent = tmp_path_factory.mktemp("sysop") / "starbase.ans"
    sent.write_bytes(b"\x1b[1;33mStarbase BBS\x1b[0m\r\n")
    write_config(door_dir, fifth="YES")
    write_lines(door_dir / "DOOR.SYS", doorsys_lines(port="COM0:", name="SAM SYSOP"))
    write_list(door_dir, [board(1, "The Pit"), board(2, "Starbase BBS", HasAdvert=0)])
    write_lines(door_dir / "Active.dat", ["EDIT"])
    term = run("listedit", door_dir, "DOORSYS", remote=False, env={"SHELL": "/bin/sh"})
    term.wait_for("Name of BBS you wish to Edit?").enter("Starbase BBS")
    term.wait_for("Choose thy Fate").send("U")
    term.wait_for("Do you wish to upload an ANSI advertisement screen?").send("Y")
    term.wait_for("Do you wish to drop to dos and move the file?:").send("Y")
    term.wait_for("Type Exit to return to Boardfolio.")
    term.settle()
    term.enter(f"cp {sent} myad.ans; exit")
    term.wait_for("What is the Filename of the Screen?:")
    assert not holds_the_list(term, door_dir)  # another node may replace it meanwhile
    term.enter("MyAd.Ans")
    term.wait_for("Upload Complete").send(" ")
    term.wait_for("Choose thy Fate").send("Q")
    assert term.wait_exit() == 0
    assert (door_dir / "AD_2").read_bytes() == sent.read_bytes()
    assert not (door_dir / "myad.ans").exists()
    assert read_list(door_dir)[1]["HasAdvert"] == 1


def test_a_caller_lost_during_the_transfer_does_not_send_the_chain_round_again(door_dir):
    # The upload batch file has run and the caller is gone: the resume ends
    # the call at its first output, and the chain must stop there instead of
    # going back through Temp1.bat.
    write_config(door_dir, fifth="YES")
    write_list(door_dir, [board(1, "Starbase BBS")])
    write_lines(door_dir / "Active.dat", ["PROT"])
    write_lines(door_dir / "Temp.dat", [" 1 ", " 1 ", " 0 ", "MYAD.ANS"])
    write_lines(door_dir / "Temp.bat", ["LISTEDIT.EXE BFOLIO.CFG DOORSYS", "Temp1.bat",
                                        "BFOLIO.BAT"])
    write_lines(door_dir / "Temp1.bat", ["Xu_modem.bat", "Temp.bat"])
    write_lines(door_dir / "Xu_modem.bat", ["echo upload >> runs.log", "Temp.bat"])
    write_lines(door_dir / "BFOLIO.BAT", ["echo main >> runs.log"])
    line, peer = socket.socketpair()
    peer.close()
    with line:
        env = dict(os.environ, DOOR_COM1=f"fd:{line.fileno()}")
        done = subprocess.run([BIN / "batrun", "Temp.bat"], cwd=door_dir, env=env,
                              pass_fds=(line.fileno(),), stdin=subprocess.DEVNULL,
                              capture_output=True, timeout=30)
    assert done.returncode == 0
    assert not (door_dir / "runs.log").exists()
    assert not (door_dir / "Temp1.bat").exists()
    assert not (door_dir / "Active.dat").exists()
    assert (door_dir / "End.Dat").read_bytes() == b"END\r\n"
