"""ENiGMA½ as a real host for the door: an ENiGMA½ the developer has
installed and names in BFOLIO_TEST_ENIGMA=DIR (its directory, holding
main.js, node_modules and config/), the door installed into its doors menu
from docs/install.md's own ENiGMA½ snippets, and telnet callers that log
in and open the door. The host must have the users of USERS (user name,
password, the same real name); BFOLIO_TEST_ENIGMA_PORT names its telnet
port when that is not 8888. The test starts the host, puts the doors menu
back as it found it and stops the host again; without the variable it
skips, saying why."""

import os
import pathlib
import shutil
import signal
import socket
import subprocess
import time

import pytest

from conftest import BIN, DOORDIR, write_config
from install_guide import GUIDE
from telnet_caller import TelnetCaller

PROGRAMS = ("batrun", "bfolio19", "listedit", "listseek", "linerelay")
USERS = {"Alice Walker": "alice123", "Bob Brown": "bob12345"}
HOST_VARIABLE = "BFOLIO_TEST_ENIGMA"


def tail(path, lines=15):
    try:
        return "\n".join(pathlib.Path(path).read_text(errors="replace").splitlines()[-lines:])
    except OSError:
        return ""


# Reads the install guide's ENiGMA½ section: its first hjson block is the door's
# menu, its second the doors-menu key; "/opt/bfolio" becomes the door here.
INSTALL_JS = r"""
const fs = require('fs');
const [root, menuFile, guide, doorDir] = process.argv.slice(1);
const hjson = require(root + '/node_modules/hjson');
const text = fs.readFileSync(guide, 'utf8');
const start = text.indexOf('## ENiGMA');
const section = text.slice(start, text.indexOf('\n## ', start + 4));
const blocks = [...section.matchAll(/```hjson\n([\s\S]*?)```/g)]
    .map(m => m[1].split('/opt/bfolio').join(doorDir));
if (blocks.length !== 2) throw new Error('install.md: want 2 hjson blocks, found ' + blocks.length);
const menu = hjson.parse(blocks[0]);
const key = hjson.parse(blocks[1]);
const doc = hjson.rt.parse(fs.readFileSync(menuFile, 'utf8'));
Object.assign(doc.menus, menu);
const main = doc.menus.doorsMainMenu;
const command = String(key.value.command).toUpperCase();
main.submit = main.submit.filter(s => !(s.value && String(s.value.command).toUpperCase() === command));
main.submit.unshift(key);
fs.writeFileSync(menuFile, hjson.rt.stringify(doc, { bracesSameLine: true, space: 4, eol: '\n' }));
console.log(command);
"""


class Host:
    def __init__(self, root, port, log):
        self.root, self.port, self.log = root, port, log
        self.menu = next((root / "config" / "menus").glob("*-doors.hjson"))
        self.menu_as_found = self.menu.read_bytes()
        self.process = None

    def install_door(self, door_dir):
        """The door as the install guide's ENiGMA½ section says; its key."""
        out = subprocess.run(["node", "-e", INSTALL_JS, str(self.root), str(self.menu),
                              str(GUIDE), str(door_dir)],
                             capture_output=True, text=True, timeout=60)
        assert out.returncode == 0, out.stderr
        return out.stdout.strip()

    def start(self):
        with open(self.log, "ab") as log:
            self.process = subprocess.Popen(["node", "main.js"], cwd=self.root, stdout=log,
                                            stderr=subprocess.STDOUT, start_new_session=True)
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            assert self.process.poll() is None, tail(self.log)
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return
            except OSError:
                time.sleep(0.5)
        raise AssertionError(f"ENiGMA½ took no call on port {self.port}:\n{tail(self.log)}")

    def stop(self):
        if self.process and self.process.poll() is None:
            os.killpg(self.process.pid, signal.SIGTERM)
            try:
                self.process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                os.killpg(self.process.pid, signal.SIGKILL)
                self.process.wait()
        self.menu.write_bytes(self.menu_as_found)


@pytest.fixture(scope="module")
def enigma(tmp_path_factory):
    """The installed host, or a skip saying why there is none."""
    if os.environ.get("BF_SANITIZE") == "ON":
        pytest.skip("the ENiGMA½ host runs in the plain build only, not under the sanitizers")
    where = os.environ.get(HOST_VARIABLE)
    if not where:
        pytest.skip(f"no ENiGMA½ installed for the host tests (set {HOST_VARIABLE}=DIR)")
    root = pathlib.Path(where)
    if not (root / "main.js").is_file() or not list((root / "config/menus").glob("*-doors.hjson")):
        pytest.skip(f"{HOST_VARIABLE}={where} holds no installed ENiGMA½ "
                    "(main.js, config/menus/*-doors.hjson)")
    if shutil.which("node") is None:
        pytest.skip("ENiGMA½ needs node (Debian package nodejs)")
    port = int(os.environ.get(f"{HOST_VARIABLE}_PORT", "8888"))
    host = Host(root, port, tmp_path_factory.mktemp("enigma") / "enigma-host.log")
    yield host
    host.stop()


def install_door_dir(door_dir, boards):
    for f in DOORDIR.iterdir():
        shutil.copy(f, door_dir / f.name)
    for p in PROGRAMS:
        shutil.copy(BIN / p, door_dir / p)
    (door_dir / "DOOR.SYS").unlink()  # the demo's; each call gets the host's own
    write_config(door_dir, drop_file="/nonexistent/DOOR.SYS")
    (door_dir / "List.dat").write_bytes(b"".join(boards))
    return door_dir


def wait_text(term, needle, timeout=20):
    """Like wait_for, ignoring case (ENiGMA's art spells its menus oddly)."""
    deadline = time.monotonic() + timeout
    low = needle.lower()
    while low not in term.text().lower() and low not in term.flat().lower():
        assert time.monotonic() < deadline and term.pump(0.05), (
            f"{needle!r} not on screen; screen was:\n{term.text()}")
    return term


ACHIEVEMENT = "smash your keyboard"


def wait_menu(term, needle, timeout=30):
    """Waits until a menu shows `needle`. An achievement screen on the way
    (ENiGMA shows them at a login or after a door, and a host that has seen
    these users before shows more) waits for a key: once it has finished
    drawing one is sent, and sent again if the screen stays, as its art may
    drop a key typed too early."""
    deadline = time.monotonic() + timeout
    while not term.shows(needle):
        assert time.monotonic() < deadline and term.pump(0.05), (
            f"{needle!r} not on screen; screen was:\n{term.text()}")
        if ACHIEVEMENT in term.text().lower():
            term.settle(0.5)
            if ACHIEVEMENT in term.text().lower() and not term.shows(needle):
                term.send(" ")
                shown = len(term.raw)
                until = time.monotonic() + 2
                while len(term.raw) == shown and time.monotonic() < until and term.pump(0.05):
                    pass
    return term


def log_in(port, user, password):
    term = TelnetCaller(socket.create_connection(("127.0.0.1", port), timeout=10))
    wait_text(term, "log off")
    term.settle(0.5)
    term.send("\r")
    wait_text(term, "passw")
    term.settle(0.5)
    term.send(user + "\r")
    wait_text(term, user)
    term.send(password + "\r")
    wait_menu(term, "Main Menu").settle(0.7)
    return term


def open_door(term, key, then):
    for _ in range(3):  # a menu redraw can swallow type-ahead
        term.send("D\r")
        try:
            wait_menu(term, "Doors Menu", timeout=10)
            break
        except AssertionError:
            term.settle(0.7)
    term.settle(0.7)
    term.screen.reset()
    term.send(key + "\r")
    return term.wait_for(then, timeout=30)


def back_at_doors_menu(term):
    wait_menu(term, "Doors Menu")
