"""Under the real ENiGMA½, installed as docs/install.md says: two telnet callers
on two nodes in the door at once, each adding a board and searching, one
uploading an advertisement and downloading the list by Zmodem."""

import shutil

import pytest

from conftest import read_list
from door_helpers import MAIN_MENU, WAIT, fill_add_dialogue, press, sample_boards
from enigma_host import USERS, back_at_doors_menu, install_door_dir, log_in, open_door
from enigma_host import enigma  # noqa: F401 (the fixture)
import test_door_chain as chain

pytestmark = pytest.mark.skipif(shutil.which("sz") is None, reason="lrzsz is not installed")

# Line feeds and a CR LF in the advertisement (no 0xFF: ENiGMA½ changes it): the upload is whole
# only if nothing on the way changed them.
ADVERT = b"\x1b[1;33mNIGHTOWL\n\nBBS\r\n\x1b[0m\r\n"
BOB_BOARD = "Bobs Place"


def fit(text, width):
    return text.encode("cp437")[:width].ljust(width, b" ")


def add_without_advert(term, name):
    press(term, "4", "What is the BBS number?")
    fill_add_dialogue(term, name, "(312)555-0177", "Bob Brown", location="Peoria, IL",
                      software="ENiGMA")
    chain.key(term, "Do you wish to upload an ANSI advertisement screen?", "N")
    term.wait_for("Is all the info Shown Correct? (Y/N)", timeout=15)
    press(term, "Y", MAIN_MENU)


def test_two_callers_on_two_nodes(enigma, tmp_path_factory):
    door = install_door_dir(tmp_path_factory.mktemp("bfolio"), sample_boards())
    key = enigma.install_door(door)
    enigma.start()
    caller_dir = tmp_path_factory.mktemp("caller")
    advert = caller_dir / "owl.ans"
    advert.write_bytes(ADVERT)

    alice = log_in(enigma.port, "Alice Walker", USERS["Alice Walker"])
    bob = log_in(enigma.port, "Bob Brown", USERS["Bob Brown"])
    try:
        open_door(alice, key, WAIT)
        open_door(bob, key, WAIT)  # both in the door now, one node each
        nodes = sorted(p.name for p in (door / "nodes").iterdir())
        assert nodes == ["1", "2"], nodes
        press(alice, " ", MAIN_MENU)
        press(bob, " ", MAIN_MENU)

        try:
            chain.add_with_advert(alice, door / "nodes" / "1", "DOORSYS", advert)
        except AssertionError:
            alice.settle(2)
            print("SCREEN", alice.text(), bytes(alice.raw[-3000:]))
            raise
        add_without_advert(bob, BOB_BOARD)
        assert (door / "AD_3").read_bytes() == ADVERT  # the upload under the host
        owners = {r["BbsName"]: r["Owner"] for r in read_list(door)}
        assert owners[fit(chain.NEW, 30)] == fit("Alice Walker", 40)
        assert owners[fit(BOB_BOARD, 30)] == fit("Bob Brown", 40)

        chain.search(alice, door / "nodes" / "1", "DOORSYS")
        chain.search(bob, door / "nodes" / "2", "DOORSYS")
        chain.download(alice, door / "nodes" / "1", caller_dir)  # Zmodem, sz -e
        got = (caller_dir / "DList.txt").read_bytes()
        assert fit(BOB_BOARD, 30) in got and fit(chain.NEW, 30) in got

        for term in (alice, bob):
            term.settle(0.1)
            term.send("Q")
            back_at_doors_menu(term)
    finally:
        alice.close()
        bob.close()
