"""ENiGMA½ as a real host for the door: the scripted test host (set up once
into the build tree and kept there), the door installed from the install guide's
own ENiGMA½ snippets, and telnet callers that log in and open the door."""

import os
import pathlib
import shutil
import socket
import subprocess
import time

import pytest

from conftest import BIN, DOORDIR, REPO, write_config
from telnet_caller import TelnetCaller

PROGRAMS = ("batrun", "bfolio19", "listedit", "listseek", "linerelay")
USERS = {"Alice Walker": "alice123", "Bob Brown": "bob12345"}


def host_scripts():
    for candidate in (os.environ.get("ENIGMA_HOST_DIR"), REPO.parent / "shared/hosts/enigma",
                      "/work/shared/hosts/enigma"):
        if candidate and (pathlib.Path(candidate) / "setup.sh").is_file():
            return pathlib.Path(candidate)
    return None


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def run(argv, log, timeout):
    with open(log, "ab") as out:
        return subprocess.run([str(a) for a in argv], stdout=out, stderr=subprocess.STDOUT,
                              timeout=timeout).returncode


def tail(path, lines=15):
    try:
        return "\n".join(pathlib.Path(path).read_text(errors="replace").splitlines()[-lines:])
    except OSError:
        return ""


# Reads the install guide's ENiGMA½ section: its first hjson block is the door's
# menu, its second the doors-menu key; "/opt/bfolio" becomes the door here.
INSTALL_JS = r"""
const fs = require('fs');
const [root, menuFile, readme, doorDir] = process.argv.slice(1);
const hjson = require(root + '/node_modules/hjson');
const text = fs.readFileSync(readme, 'utf8');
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
    def __init__(self, scripts, root, port):
        self.scripts, self.root, self.port = scripts, root, port
        self.log = root.parent / "enigma-host.log"

    def script(self, name, *args, timeout=120):
        return run([self.scripts / name, self.root, *args], self.log, timeout)

    def install_door(self, door_dir):
        """The door as the install guide's ENiGMA½ section says; returns its key."""
        menu = next((self.root / "enigma-bbs/config/menus").glob("*-doors.hjson"))
        out = subprocess.run(["node", "-e", INSTALL_JS, str(self.root / "enigma-bbs"), str(menu),
                              str(REPO / "docs" / "install.md"), str(door_dir)],
                             capture_output=True, text=True, timeout=60)
        assert out.returncode == 0, out.stderr
        return out.stdout.strip()

    def restart(self):
        self.script("stop.sh")
        assert self.script("start.sh", str(self.port)) == 0, tail(self.log)


@pytest.fixture(scope="module")
def enigma():
    """The set-up host, or a skip saying why there is none."""
    if os.environ.get("BF_SANITIZE") == "ON":
        pytest.skip("the ENiGMA½ host runs in the plain build only, not under the sanitizers")
    scripts = host_scripts()
    if scripts is None:
        pytest.skip("no ENiGMA½ test host (set ENIGMA_HOST_DIR to its scripts)")
    if shutil.which("node") is None or shutil.which("npm") is None:
        pytest.skip("ENiGMA½ needs node and npm (Debian packages nodejs, npm)")
    root = BIN.parent / "enigma-host"
    root.mkdir(exist_ok=True)
    port = free_port()
    host = Host(scripts, root, port)
    try:
        status = host.script("setup.sh", str(port), timeout=900)
    except subprocess.TimeoutExpired:
        status = -1
    if status != 0:
        pytest.skip(f"ENiGMA½ could not be set up (no network to npm?):\n{tail(host.log)}")
    for user, password in USERS.items():
        assert host.script("add-user.sh", user, password, "--real", user) == 0, tail(host.log)
    yield host
    host.script("stop.sh")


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
