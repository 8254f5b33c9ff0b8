"""Three boards share one directory through a real FTN network: Debian's
binkd and crashmail on loopback (../shared/hosts/ftn), a door point on
every system, `bfolio-admin share` after each toss. The tests run in order
on one network: each builds on the lists the one before left."""

import os
import pathlib
import shutil
import subprocess
import time

import pytest

from conftest import BIN, REPO, board, doorsys_lines, read_list, write_config, write_lines
from conftest import write_list
from door_helpers import fill_add_dialogue

# The network's scripts: BF_FTN_HOSTS, else ../shared/hosts/ftn beside the
# checkout (or beside the folder of worktrees it sits in).
FTN = next((p for p in [pathlib.Path(os.environ.get("BF_FTN_HOSTS", "/nonexistent")),
                        REPO.parent / "shared" / "hosts" / "ftn",
                        REPO.parent.parent / "shared" / "hosts" / "ftn"]
            if (p / "setup.sh").exists()), REPO.parent / "shared" / "hosts" / "ftn")
REFUSED = "You can not EDIT or DELETE entries you did not add..."
SBL_JSON = ('{"name":"Vertrauen","sysop":[{"name":"Digital Man"}],'
            '"service":[{"protocol":"telnet","address":"vert.synchro.net","port":23},'
            '{"protocol":"http","address":"vert.synchro.net"}],'
            '"location":"Southern California","software":"Synchronet"}')

pytestmark = pytest.mark.skipif(
    not (shutil.which("binkd") or os.path.exists("/usr/sbin/binkd")) or not shutil.which("crashmail")
    or not (FTN / "setup.sh").exists(),
    reason="needs Debian's binkd and crashmail and the FTN test network's scripts")


class Net:
    def __init__(self, root):
        self.root = root
        self.doors = {}

    def sh(self, *argv):
        subprocess.run([str(a) for a in argv], check=True, capture_output=True, timeout=120)

    def env(self, i):
        lines = (self.root / f"sys{i}" / "door.env").read_text().splitlines()
        return dict(line.split("=", 1) for line in lines)

    def share(self, i):
        out = subprocess.run([BIN / "bfolio-admin", "-d", self.doors[i], "share"],
                             capture_output=True, text=True, timeout=60)
        assert out.returncode == 0, out.stderr
        return out.stdout

    def cycle(self):
        # crashmail names its packets by the second and starts counting
        # afresh on every run: two runs within a second that write a packet
        # for the same link write the same name, and the second replaces the
        # first. So the mail moves one system's packet at a time.
        time.sleep(1.1)
        self.sh(FTN / "cycle.sh", self.root)

    def exchange(self):
        """Every door in turn sends and its mail moves; then every door merges."""
        for i in self.doors:
            self.share(i)
            self.cycle()
        for i in self.doors:
            self.share(i)

    def names(self, i):
        return sorted(r["BbsName"].rstrip().decode("cp437") for r in read_list(self.doors[i]))

    def record(self, i, name):
        (r,) = [r for r in read_list(self.doors[i]) if r["BbsName"].rstrip() == name.encode()]
        return r

    def post(self, i, frm, frm_addr, to, subject, text):
        """A message as system i's own software (or the board at frm_addr)
        posts it: written by crashwrite, tossed by crashmail on system i."""
        work = self.root / "post"
        shutil.rmtree(work, ignore_errors=True)
        work.mkdir()
        body = work / "body.txt"
        body.write_bytes(text.replace("\n", "\r\n").encode("cp437"))
        host = self.env(i)["host_address"]
        self.sh("crashwrite", "DIR", work, "FROMNAME", frm, "FROMADDR", frm_addr, "TONAME", to,
                "SUBJECT", subject, "AREA", "BFOLIO", "ORIGIN", f"System {i}", "TEXT", body,
                "PKTFROMADDR", host, "PKTTOADDR", host)
        body.unlink()
        self.sh("crashmail", "SETTINGS", self.root / f"sys{i}" / "crashmail.prefs", "TOSSDIR", work,
                "NOSECURITY")


@pytest.fixture(scope="module")
def net(tmp_path_factory):
    root = tmp_path_factory.mktemp("ftn")
    base = 20000 + (os.getpid() % 3000) * 10
    subprocess.run([FTN / "setup.sh", root, "3", str(base)], check=True, capture_output=True)
    subprocess.run([FTN / "start.sh", root], check=True, capture_output=True)
    n = Net(root)
    own = {1: "Hub One", 2: "Leaf Two", 3: "Leaf Three"}
    for i, name in own.items():
        door = root / f"door{i}"
        door.mkdir()
        write_config(door, fifth="NO")
        write_lines(door / "DOOR.SYS", doorsys_lines())
        (door / "BFOLIO.FTN").write_text((root / f"sys{i}" / "door.env").read_text()
                                         + f"origin=Door of System {i}\n")
        write_list(door, [board(1, name, Owner=f"OWNER {i}",
                                Address=f"sys{i}.example.net".encode().ljust(40, b"\0"))])
        n.doors[i] = door
    yield n
    subprocess.run([FTN / "stop.sh", root], capture_output=True)


def caller(run, door, name, mode):
    write_lines(door / "DOOR.SYS", doorsys_lines(name=name))
    write_lines(door / "Active.dat", [mode])
    return run("listedit", door, "DOORSYS")


def test_the_first_exchange_announces_every_boards_own_boards(net):
    net.exchange()
    for i in (1, 2, 3):
        assert net.names(i) == ["Hub One", "Leaf Three", "Leaf Two"], i


def test_a_synchronet_entry_appears_everywhere_and_its_remove_takes_it_away(net, run):
    net.post(1, "Digital Man", "99:1/1", "SBL", "Vertrauen",
             f"Name:          Vertrauen\n\njson-begin\n{SBL_JSON}\njson-end\n")
    net.exchange()
    for i in (1, 2, 3):
        assert "Vertrauen" in net.names(i), i
        assert net.record(i, "Vertrauen")["Owner"].rstrip() == b"Digital Man"
    term = run("listseek", net.doors[2], "DOORSYS")
    term.wait_for("Quit Search Menu").send("a").wait_for("BBS name").enter("vertrauen")
    term.wait_for("Listed by     : System 1 (99:1/1)")
    term.send("q")

    net.post(1, "Digital Man", "99:1/1", "SBL-Remove", "Vertrauen", "Name:          Vertrauen\n")
    net.exchange()
    for i in (1, 2, 3):
        assert "Vertrauen" not in net.names(i), i


def test_an_add_through_the_dialogue_reaches_both_others_exactly_once(net, run):
    term = caller(run, net.doors[2], "JANE DOE", "ADD")
    fill_add_dialogue(term, "Shared Board", "(555)555-0142", "Jane Doe")
    term.wait_for("Is all the info Shown Correct? (Y/N)").send("Y")
    assert term.wait_exit() == 0
    net.exchange()
    net.exchange()  # sent once: nothing doubles, whatever is re-sent or echoed
    for i in (1, 2, 3):
        assert net.names(i).count("Shared Board") == 1, i
        assert net.record(i, "Shared Board")["Location"].rstrip() == b"Chicago, IL"


def test_a_caller_of_the_same_name_elsewhere_is_refused(net, run):
    before = (net.doors[3] / "List.dat").read_bytes()
    term = caller(run, net.doors[3], "JANE DOE", "EDIT")
    term.wait_for("Name of BBS you wish to Edit?").enter("Shared Board")
    term.wait_for(REFUSED).send(" ")
    assert term.wait_exit() == 0
    assert (net.doors[3] / "List.dat").read_bytes() == before


def test_conflicting_changes_from_two_systems_converge_on_the_owners(net, run):
    term = caller(run, net.doors[2], "JANE DOE", "EDIT")
    term.wait_for("Name of BBS you wish to Edit?").enter("Shared Board")
    term.wait_for("Choose thy Fate").send("E")
    term.wait_for("What City/State is this BBS located?").enter("Edited")
    term.wait_for("Choose thy Fate").send("Q")
    assert term.wait_exit() == 0
    # System 3 sends its own, later version of the board: not the origin.
    forged = SBL_JSON.replace("Vertrauen", "Shared Board").replace("Southern California", "Forged")
    forged = forged[:-1] + ',"entry":{"updated":{"on":"2099-01-01T00:00:00Z"}}}'
    net.post(3, "Jane Doe", "99:1/3.1", "SBL", "Shared Board",
             f"json-begin\n{forged}\njson-end\n")
    net.exchange()
    for i in (1, 2, 3):
        assert net.record(i, "Shared Board")["Location"].rstrip() == b"Edited", i
    log = (net.doors[1] / "BFOLIO.LOG").read_text()
    assert "Jane Doe at 99:1/3.1 did not create it (JANE DOE at 99:1/2.1 did)" in log


def test_the_owners_delete_reaches_everywhere(net, run):
    write_lines(net.doors[2] / "DOOR.SYS", doorsys_lines(name="JANE DOE"))
    write_lines(net.doors[2] / "Active.dat", ["RETURN"])
    term = run("bfolio19", net.doors[2], "DOORSYS")
    term.wait_for("Choose thy Fate").send("5")
    term.wait_for("Name of BBS you wish to Delete :").enter("Shared Board")
    term.wait_for("Choose thy Fate")
    net.exchange()
    for i in (1, 2, 3):
        assert "Shared Board" not in net.names(i), i


def test_a_packet_with_the_wrong_password_is_refused(net):
    env = net.env(2)
    work = net.root / "forged"
    work.mkdir()
    body = work / "body.txt"
    body.write_bytes(b"json-begin\r\n" + SBL_JSON.replace("Vertrauen", "Intruder").encode()
                     + b"\r\njson-end\r\n")
    net.sh("crashwrite", "DIR", work, "FROMNAME", "Mallory", "FROMADDR", "99:1/1", "TONAME", "SBL",
           "SUBJECT", "Intruder", "AREA", "BFOLIO", "ORIGIN", "Nobody", "TEXT", body,
           "PKTFROMADDR", env["host_address"], "PKTTOADDR", env["ftn_address"],
           "PASSWORD", "wrong")
    inbound = pathlib.Path(env["door_inbound"])
    inbound.mkdir(parents=True, exist_ok=True)
    (packet,) = work.glob("*.pkt")
    shutil.move(packet, inbound / "00000001.out")
    before = (net.doors[2] / "List.dat").read_bytes()
    net.share(2)
    assert (net.doors[2] / "List.dat").read_bytes() == before
    assert (net.doors[2] / "bad" / "00000001.out").exists()
    assert not (inbound / "00000001.out").exists()
    assert "00000001.out: wrong packet password" in (net.doors[2] / "BFOLIO.LOG").read_text()
