"""A whole call through the installed door, started by the host as
`batrun BFOLIO.BAT [word]` for every kind of drop file and for a caller
without ANSI: browse, search, add a board with a Zmodem advertisement,
correct it, edit it later, download the list, delete the board and quit,
with the hand-off files checked at each step."""

import shutil

import pytest

from conftest import find_dos_name, read_list
from door_helpers import KINDS, MAIN_MENU, WAIT, end_of_run_files, install_door, press
from door_helpers import fill_add_dialogue, receive_with_rz, sample_boards, send_with_sz, start_door

pytestmark = pytest.mark.skipif(shutil.which("sz") is None, reason="lrzsz is not installed")

ADVERT = b"\x1b[2J\x1b[1;33mNIGHTOWL BBS\x1b[0m - night owls welcome!\r\n"
STARBASE_AD = b"\x1b[1;36mWELCOME TO STARBASE\x1b[0m\r\n"
NEW = "Nightowl BBS"


def fit(text, width):
    return text.encode("cp437")[:width].ljust(width, b" ")


def file_of(door_dir, name):
    found = find_dos_name(door_dir, name)
    return found.read_bytes() if found else None


def answer(term, prompt, text):
    term.wait_for(prompt, timeout=15).enter(text)


def key(term, prompt, k):
    term.wait_for(prompt, timeout=15).send(k)


def browse(term):
    press(term, "1", WAIT)
    assert "The Pit" in term.text() and "Starbase BBS" in term.text()
    press(term, " ", MAIN_MENU)
    press(term, "2", "The Pit")
    press(term, "]", "Starbase BBS").wait_for("View Ansi")
    term.send("v").wait_for("WELCOME TO STARBASE").wait_for(WAIT)
    press(term, " ", "View Ansi")
    press(term, "q", MAIN_MENU)


def search(term, door_dir, word):
    press(term, "3", "Search Menu")
    assert file_of(door_dir, "Temp.bat") == (
        f"LISTSEEK.EXE BFOLIO.CFG {word}\r\nIf Exist End.dat goto End\r\nBFOLIO.BAT\r\n"
        "\r\n:End\r\n").encode()
    term.send("a").wait_for("Full or Partial BBS name to search for:")
    term.enter("star").wait_for("Starbase BBS").wait_for("Continue Search")
    term.send("c").wait_for("No more matches found")
    press(term, " ", "Search Menu")
    press(term, "q", MAIN_MENU)
    assert file_of(door_dir, "Active.dat") == b"RETURN\r\n"


def add_with_advert(term, door_dir, word, advert):
    press(term, "4", "What is the BBS number?")
    assert file_of(door_dir, "Active.dat") == b"ADD\r\n"
    assert file_of(door_dir, "Temp.bat").startswith(f"LISTEDIT.EXE BFOLIO.CFG {word}\r\n".encode())
    fill_add_dialogue(term, NEW, "(312)555-0142", "Joe Owl", hours="10pm-6am", multi_node="n",
                      networks=[("FidoNet", "1:234/5")],
                      description=("Night owls welcome", "", ""))
    key(term, "Do you wish to upload an ANSI advertisement screen?", "Y")
    answer(term, "What is the Filename of the Screen?", "owl.ans")
    term.wait_for("Choose a Transfer Protocal..")
    mark = len(term.raw)
    term.send("Z")
    # Handed to the upload batch file, which runs after listedit has ended.
    assert send_with_sz(term, advert, since=mark) == 0
    term.wait_for("Upload Complete", timeout=20)
    assert file_of(door_dir, "Active.dat") == b"PROT\r\n"
    assert file_of(door_dir, "Temp.dat") == b" 3 \r\n 0 \r\n 1 \r\nOWL.ANS\r\n"
    assert file_of(door_dir, "Temp1.bat") is None  # removed by listedit's new start
    press(term, " ", "Is all the info Shown Correct? (Y/N)")
    assert "Night owls welcome" in term.text()
    # Correct the co-sysop from the edit menu the review leads to.
    press(term, "N", "Edit Menu")
    press(term, "C", "What is the Co-SysOp's name?")
    term.enter("Ann Owl")
    press(term, "Q", MAIN_MENU)


def edit_later(term, door_dir):
    press(term, "6", "Name of BBS you wish to Edit?")
    assert file_of(door_dir, "Active.dat") == b"EDIT\r\n"
    assert file_of(door_dir, "End.Dat") is not None  # listedit's own, from its start
    term.enter(NEW.lower())
    term.wait_for("Edit Menu")
    press(term, "H", "What are the operating hours")
    term.enter("24 hours")
    press(term, "Q", MAIN_MENU)


def download(term, door_dir, dest):
    press(term, "7", "Choose a Transfer Protocal..")
    mark = len(term.raw)
    term.send("z")
    assert receive_with_rz(term, dest, since=mark) == 0
    term.wait_for("DownLoad Complete", timeout=20).wait_for(WAIT)
    press(term, " ", MAIN_MENU)
    got = (dest / "DList.txt").read_bytes()
    assert got == file_of(door_dir, "DList.txt")
    assert fit(NEW, 30) in got


def delete(term):
    press(term, "5", "Name of BBS you wish to Delete :")
    term.enter(NEW)
    term.wait_for(MAIN_MENU, timeout=15)


@pytest.mark.parametrize("kind", KINDS, ids=str)
def test_whole_call(kind, tmp_path_factory):
    door_dir = install_door(tmp_path_factory.mktemp("door"), kind, boards=sample_boards())
    (door_dir / "AD_2").write_bytes(STARBASE_AD)
    caller_dir = tmp_path_factory.mktemp("caller")
    advert = caller_dir / "owl.ans"
    advert.write_bytes(ADVERT)
    word = kind.word or "PCB14"
    drop_before = (door_dir / kind.file_name).read_bytes()

    term = start_door(door_dir, kind)
    try:
        term.wait_for(WAIT, timeout=15)
        assert file_of(door_dir, "End.Dat") is None and file_of(door_dir, "Temp.bat") is None
        press(term, " ", MAIN_MENU)
        if not kind.graphics:
            assert b"\x1b[" not in term.raw
        browse(term)
        search(term, door_dir, word)
        add_with_advert(term, door_dir, word, advert)

        records = read_list(door_dir)
        assert len(records) == 3
        new = records[2]
        assert (new["RecordNumber"], new["Owner"], new["BbsName"]) == (
            3, fit("JOHN SMITH", 40), fit(NEW, 30))
        assert new["BbsCoSysop"] == fit("Ann Owl", 30)
        assert new["HasAdvert"] == 1
        assert file_of(door_dir, "AD_3") == ADVERT
        assert file_of(door_dir, "owl.ans") is None

        edit_later(term, door_dir)
        assert read_list(door_dir)[2]["Hours"] == fit("24 hours", 17)
        download(term, door_dir, caller_dir)
        delete(term)
        assert [r["BbsName"] for r in read_list(door_dir)] == [
            fit("The Pit", 30), fit("Starbase BBS", 30)]
        assert file_of(door_dir, "AD_3") is None
        assert file_of(door_dir, "AD_2") == STARBASE_AD

        term.settle(0.1)
        term.send("Q")
        assert term.wait_exit(timeout=15) == 0
    finally:
        term.close()
    end_of_run_files(door_dir)
    drop_after = (door_dir / kind.file_name).read_bytes()
    assert kind.minutes_left(drop_after) in (59, 60)
    if kind.ident != "pcboard14":
        assert drop_after != drop_before or kind.minutes_left(drop_before) == 60
