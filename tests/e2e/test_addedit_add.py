"""listedit's add dialogue, driven as a remote caller."""

import shutil
import subprocess

import pytest

from conftest import (BIN, Terminal, board, doorsys_lines, read_list, write_config, write_lines,
                      write_list)


def start_add(run, door_dir, name="JOHN SMITH", fifth="NO"):
    write_config(door_dir, fifth=fifth)
    write_lines(door_dir / "DOOR.SYS", doorsys_lines(name=name))
    write_lines(door_dir / "Active.dat", ["ADD"])
    return run("listedit", door_dir, "DOORSYS")


ADDRESS = "What is the BBS internet address? (Enter=None) :"
NEED_ONE = "A board needs a telephone number or an internet address."


def answer(term, prompt, text):
    term.wait_for(prompt).enter(text)


def key(term, prompt, k):
    term.wait_for(prompt).send(k)


def assert_handed_back(door_dir):
    assert (door_dir / "Temp.bat").read_bytes() == (
        b"LISTEDIT.EXE BFOLIO.CFG DOORSYS\r\nIf Exist End.Dat goto End\r\nBFOLIO.BAT\r\n\r\n:End\r\n")
    assert (door_dir / "Active.dat").read_bytes() == b"RETURN\r\n"
    assert not (door_dir / "End.Dat").exists()


def fit(text, width):
    return text.encode("cp437")[:width].ljust(width, b" ")


def test_whole_dialogue_stores_the_exact_record(run, door_dir):
    write_list(door_dir, [board(1, "The Pit", BbsNumber="(217)555-0199")])
    term = start_add(run, door_dir, name="carl benson")
    answer(term, "What is the BBS number?", "")           # may stay empty, but then
    answer(term, ADDRESS, "   ")                          # the address may not:
    key(term, NEED_ONE, " ")                              # the number is asked again
    answer(term, "What is the BBS number?", "(312)555-0142")
    answer(term, ADDRESS, "bbs_example.net:23")
    key(term, '"bbs_example.net" in "bbs_example.net:23" is not a host name or IP address', " ")
    answer(term, ADDRESS, "")                             # a number is enough
    answer(term, "What is the BBS name?", "Starbase BBS")
    answer(term, "What is the SysOp's name?", "")
    answer(term, "What is the Co-SysOp's name?", "")
    answer(term, "What City/State is this BBS located?", "")
    key(term, "What is the max baudrate", "x")           # not offered: ignored
    term.send("6")
    answer(term, "What are the operating hours", "24 hours")
    key(term, "What BBS Software", "5")
    answer(term, "What type Software is run?", "Mystic")
    key(term, "Is this a Public BBS?", "x")
    term.send("y")
    key(term, "Is this a Pay BBS?", "Y")
    key(term, "Is this a Multi Node BBS?", "n")
    key(term, "What type of Board is this?", "2")
    answer(term, "Network #1 Name?", "FidoNet")
    answer(term, "Node Number", "1:234/5678.901234567")  # 20 characters
    answer(term, "Network #2 Name?", "Ctl\x01Net")        # the control key is dropped
    answer(term, "Node Number", "99")
    answer(term, "Network #3 Name?", "")
    answer(term, "1>", "Line one")
    answer(term, "2>", "")
    answer(term, "3>", "Line three")
    key(term, "Is all the info Shown Correct? (Y/N)", "Y")
    assert term.wait_exit() == 0

    records = read_list(door_dir)
    assert len(records) == 2
    r = records[1]
    assert r["RecordNumber"] == 2
    assert r["Owner"] == fit("LORD HALVAR", 40)
    assert r["Address"] == b"\0" * 40
    assert r["BbsNumber"] == fit("(312)555-0142", 14)
    assert r["BbsName"] == fit("Starbase BBS", 30)
    assert r["BbsSysop"] == r["BbsCoSysop"] == fit("Unknown", 30)
    assert r["Location"] == b" " * 20
    assert r["MaxBaud"] == fit("14400", 7)
    assert r["Hours"] == fit("24 hours", 17)
    assert r["Software"] == fit("Mystic", 30)
    assert (r["AccessKind"], r["CostKind"], r["NodeKind"], r["AudienceKind"]) == (1, 2, 1, 2)
    assert [r[f"NetworkName{i}"] for i in range(1, 6)] == (
        [fit("FidoNet", 30), fit("CtlNet", 30)] + [fit("No Network", 30)] * 3)
    assert r["NodeNumber1"] == fit("1:234/5678.90123456", 19)
    assert r["NodeNumber2"] == fit("99", 19)
    assert [r[f"NodeNumber{i}"] for i in (3, 4, 5)] == [b"\0" * 19] * 3
    assert (r["Description1"], r["Description2"], r["Description3"]) == (
        fit("Line one", 77), b" " * 77, fit("Line three", 77))
    assert r["HasAdvert"] == 0
    assert_handed_back(door_dir)


def add_with_defaults(term, number="555-0100", name="First", address=""):
    """Answers the add dialogue with the first choice or an empty answer."""
    answer(term, "What is the BBS number?", number)
    answer(term, ADDRESS, address)
    answer(term, "What is the BBS name?", name)
    for prompt in ("SysOp's", "Co-SysOp's", "City/State"):
        answer(term, prompt, "x")
    key(term, "max baudrate", "1")
    answer(term, "operating hours", "")
    key(term, "BBS Software", "1")
    for prompt in ("Public", "Pay", "Multi Node"):
        key(term, prompt, "n")
    key(term, "What type of Board", "1")
    answer(term, "Network #1 Name?", "")
    for prompt in ("1>", "2>", "3>"):
        answer(term, prompt, "")


def test_empty_first_network_fills_every_slot(run, door_dir):
    term = start_add(run, door_dir)
    add_with_defaults(term)
    key(term, "Is all the info Shown Correct?", "y")
    assert term.wait_exit() == 0
    (r,) = read_list(door_dir)
    assert r["RecordNumber"] == 1 and r["Owner"] == fit("JOHN SMITH", 40)
    assert [r[f"NetworkName{i}"] for i in range(1, 6)] == [fit("No Network", 30)] * 5
    assert [r[f"NodeNumber{i}"] for i in range(1, 6)] == [b"\0" * 19] * 5


@pytest.mark.parametrize("keys", [
    ["n"],                   # no advertisement
    ["Y", "myad.ans", "Q"],  # Q at the protocol menu
])
def test_a_lower_case_switch_offers_the_upload_then_the_review(run, door_dir, keys):
    term = start_add(run, door_dir, fifth="yes")
    add_with_defaults(term)
    key(term, "Do you wish to upload an ANSI advertisement screen?", keys[0])
    if len(keys) > 1:
        answer(term, "What is the Filename of the Screen?", keys[1])
        key(term, "Choose a Transfer Protocal..", keys[2])
    key(term, "Is all the info Shown Correct? (Y/N)", "Y")
    assert term.wait_exit() == 0
    (r,) = read_list(door_dir)
    assert r["BbsName"] == fit("First", 30) and r["HasAdvert"] == 0
    assert_handed_back(door_dir)


def test_blank_name_ends_the_run_with_nothing_written(run, door_dir):
    records = [board(1, "The Pit")]
    write_list(door_dir, records)
    term = start_add(run, door_dir)
    answer(term, "What is the BBS number?", "555-0100")
    answer(term, ADDRESS, "")
    answer(term, "What is the BBS name?", "")
    assert term.wait_exit() == 0
    assert (door_dir / "List.dat").read_bytes() == b"".join(records)
    assert_handed_back(door_dir)


@pytest.mark.parametrize("number,name,address", [
    ("555-1234", "Brand New", ""),                    # inside (800)555-1234
    ("(312)555-0000", "star", ""),                    # inside Starbase BBS, letter case ignored
    ("", "Brand New", "telnet://STARBASE.example.net"),  # the same host and port 23
])
def test_duplicate_is_refused(run, door_dir, number, name, address):
    records = [board(1, "The Pit"),
               board(2, "Starbase BBS", BbsNumber="(800)555-1234",
                     Address=b"starbase.example.net:23".ljust(40, b"\0"))]
    write_list(door_dir, records)
    term = start_add(run, door_dir)
    answer(term, "What is the BBS number?", number)
    answer(term, ADDRESS, address)
    answer(term, "What is the BBS name?", name)
    term.wait_for("The Information for that board already exists here!!")
    term.send(" ")
    assert term.wait_exit() == 0
    assert (door_dir / "List.dat").read_bytes() == b"".join(records)
    assert_handed_back(door_dir)


def test_a_board_reached_over_the_internet_only(run, door_dir):
    write_list(door_dir, [board(1, "No Number", BbsNumber="")])  # blank numbers are no duplicate
    term = start_add(run, door_dir)
    add_with_defaults(term, number="", name="Telnet Board", address="bbs.example.net:2323")
    key(term, "Is all the info Shown Correct?", "n")
    term.wait_for("[L]").send("l")
    term.wait_for("bbs.example.net:2323")                 # the current value
    answer(term, ADDRESS, "")                             # no number: an address is needed
    key(term, NEED_ONE, " ")
    answer(term, ADDRESS, "ssh://bbs.example.net")
    term.wait_for("Choose thy Fate").send("q")
    assert term.wait_exit() == 0
    r = read_list(door_dir)[1]
    assert r["BbsNumber"] == b" " * 14
    assert r["Address"] == b"ssh://bbs.example.net".ljust(40, b"\0")
    assert_handed_back(door_dir)
    log = [line.split("\t")[1:] for line in (door_dir / "BFOLIO.LOG").read_text().splitlines()]
    assert log == [["1", "JOHN SMITH", what, "#2 Telnet Board"] for what in ("add", "edit")]


def test_an_address_typed_as_the_number_moves_to_the_address_prompt(run, door_dir):
    term = start_add(run, door_dir)
    answer(term, "What is the BBS number?", "bbs.longer-than-14.example.net:2323")
    term.wait_for(ADDRESS)
    assert "bbs.longer-than-14.example.net:2323" in term.text()  # shown to confirm
    term.enter("")
    answer(term, "What is the BBS name?", "Typed As Number")
    for prompt in ("SysOp's", "Co-SysOp's", "City/State"):
        answer(term, prompt, "x")
    key(term, "max baudrate", "1")
    answer(term, "operating hours", "")
    key(term, "BBS Software", "1")
    for prompt in ("Public", "Pay", "Multi Node"):
        key(term, prompt, "n")
    key(term, "What type of Board", "1")
    answer(term, "Network #1 Name?", "")
    for prompt in ("1>", "2>", "3>"):
        answer(term, prompt, "")
    key(term, "Is all the info Shown Correct?", "y")
    assert term.wait_exit() == 0
    r = read_list(door_dir)[0]
    assert r["BbsNumber"] == b" " * 14
    assert r["Address"] == b"bbs.longer-than-14.example.net:2323".ljust(40, b"\0")


def mount_namespaces():
    if shutil.which("unshare") is None:
        return False
    return subprocess.run(["unshare", "-rm", "true"], capture_output=True).returncode == 0


@pytest.mark.skipif(not mount_namespaces(), reason="no mount namespace for a small disk here")
def test_a_board_stored_on_a_full_disk_is_reported_stored_when_the_hand_back_fails(tmp_path):
    # A tmpfs with one page left: the new record takes it (List.dat's fifth
    # board is its first page's last), so the hand-back's Temp.bat finds
    # the disk full.
    stage, disk, out = tmp_path / "stage", tmp_path / "disk", tmp_path / "out"
    for d in (stage, disk, out):
        d.mkdir()
    write_lines(stage / "BFOLIO.CFG", [str(disk / "DOOR.SYS"), "Demo BBS", "Sam", "Sysop", "NO"])
    write_lines(stage / "DOOR.SYS", doorsys_lines())
    write_lines(stage / "Active.dat", ["ADD"])
    write_lines(stage / "End.Dat", ["END"])
    write_list(stage, [board(n, f"Board {n}", BbsNumber=f"555-010{n}") for n in range(1, 6)])
    script = (f'mount -t tmpfs -o size=128k bfdisk "{disk}" && cp -a "{stage}/." "{disk}/" && '
              f'cd "{disk}" && free=$(stat -f -c %a .) && '
              'dd if=/dev/zero of=filler bs=4096 count=$((free - 1)) 2>/dev/null; '
              f'"{BIN}/listedit" BFOLIO.CFG DOORSYS; echo $? >"{out}/status"; '
              f'cp List.dat "{out}/"')
    term = Terminal(["unshare", "-rm", "sh", "-c", script], tmp_path, env={"DOOR_COM1": "stdio"})
    try:
        add_with_defaults(term, number="555-0199", name="Sixth")
        key(term, "Is all the info Shown Correct?", "y")
        term.wait_for("Your board was stored. Cannot write Temp.bat: No space left on device")
        term.wait_exit()
    finally:
        term.close()
    assert (out / "status").read_text().strip() == "1"
    assert [r["BbsName"] for r in read_list(out)][-1] == fit("Sixth", 30)
