"""Callers on several nodes at once in one door directory, for the stress
test and its benchmark rows.

Each caller sits on his own node and pseudo-terminal, started as a host
starts the door (`batrun BFOLIO.BAT` with BFOLIO_NODE and BFOLIO_DROPFILE),
and for the length of the run adds, edits, deletes, searches for and
browses his own boards, uploading an advertisement with Zmodem now and
then. A checker reads the list at random moments under the list's shared
lock, as a reader on another node would, and checks it against what the
callers have been told: record numbers equal positions, no board is lost
or duplicated, every AD_n belongs to its board, every saved edit landed.
A probe takes the list's exclusive lock now and then, as a writer on one
more node would, and keeps how long it waited.
"""

import fcntl
import os
import pathlib
import random
import struct
import threading
import time
import traceback

from conftest import read_list
from door_helpers import MAIN_MENU, WAIT, doorsys, install_door, press, send_with_sz
from door_helpers import fill_add_dialogue, start_door

FIRST_NAMES = ["ANN", "BOB", "CAL", "DEB", "EVE", "FAY", "GUS", "HAL", "IDA", "JON"]
BUSY = "is in use by another node"
NO_MORE = "There are no More Accounts..."
NO_ACCOUNTS = "There are no Accounts to Search"
LIST = "List.dat"


def percentile(values, p):
    if not values:
        return 0.0
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))]


# The list's lock, as the programs take it ------------------------------------

_FLOCK = "hhqqi4x"  # struct flock on Linux: type, whence, start, len, pid


class ListLock:
    """A whole-file open-file-description lock on List.dat: polled every
    millisecond, taken again when a rebuild has renamed a new list into
    place meanwhile. `waited` is how long it took."""

    def __init__(self, door, exclusive, timeout=30.0):
        self.path = pathlib.Path(door) / LIST
        kind = fcntl.F_WRLCK if exclusive else fcntl.F_RDLCK
        start = time.monotonic()
        while True:
            fd = os.open(self.path, os.O_RDWR | os.O_CREAT)
            while True:
                try:
                    fcntl.fcntl(fd, fcntl.F_OFD_SETLK, struct.pack(_FLOCK, kind, 0, 0, 0, 0))
                    break
                except OSError:
                    if time.monotonic() - start > timeout:
                        os.close(fd)
                        raise AssertionError(f"the list's lock was not had in {timeout} s")
                    time.sleep(0.001)
            if os.fstat(fd).st_ino == os.stat(self.path).st_ino:
                break
            os.close(fd)  # replaced while we waited: lock the new list
        self.fd, self.waited = fd, time.monotonic() - start

    def release(self):
        os.close(self.fd)


# What the callers have been told --------------------------------------------

def advert_bytes(name):
    return f"\x1b[1;33mADVERT OF {name}\x1b[0m\r\n".encode("cp437")


class Board:
    def __init__(self, owner, hours="24 hours"):
        self.owner, self.hours, self.advert = owner, hours, None
        self.settled = False  # False while an operation on it is under way
        self.version = 0


class Model:
    """Every board a caller has added and not deleted, by name."""

    def __init__(self):
        self.lock = threading.Lock()
        self.boards = {}

    def change(self, name, **fields):
        with self.lock:
            b = self.boards[name]
            for k, v in fields.items():
                setattr(b, k, v)
            b.version += 1

    def snapshot(self):
        with self.lock:
            return {n: (b.settled, b.version, b.owner, b.hours, b.advert)
                    for n, b in self.boards.items()}


def text(field):
    return field.rstrip(b" ").decode("cp437")


def check_list(door, model, final=False):
    """Problems found in the list and its advertisements (empty: none), and
    the reader's wait for the shared lock."""
    before = model.snapshot()
    lock = ListLock(door, exclusive=False)
    try:
        records = read_list(door)
        adverts = {}
        for entry in pathlib.Path(door).iterdir():
            if entry.name.upper().startswith("AD_") and entry.name[3:].isdigit():
                adverts[int(entry.name[3:])] = entry.read_bytes()
    finally:
        lock.release()
    after = model.snapshot()

    problems = []
    names = [text(r["BbsName"]) for r in records]
    for position, r in enumerate(records, 1):
        if r["RecordNumber"] != position:
            problems.append(f"record {position} holds RecordNumber {r['RecordNumber']}")
        name = names[position - 1]
        if r["HasAdvert"] == 1 and adverts.get(position) != advert_bytes(name):
            problems.append(f"AD_{position} is not the advertisement of {name!r}")
        if name not in before and name not in after:
            problems.append(f"{name!r} is in the list but no caller has it")
    for n in adverts:
        if n > len(records) or records[n - 1]["HasAdvert"] != 1:
            problems.append(f"AD_{n} belongs to no board with an advertisement")
    seen = set()
    for name in names:
        if name in seen:
            problems.append(f"{name!r} is in the list twice")
        seen.add(name)
    by_name = dict(zip(names, records))
    for name, (settled, version, owner, hours, advert) in before.items():
        if not (settled and after.get(name, (False, -1))[:2] == (True, version)):
            continue  # under way at some time of the reading
        r = by_name.get(name)
        if r is None:
            problems.append(f"{name!r} was lost")
            continue
        if text(r["Owner"]) != owner:
            problems.append(f"{name!r} is owned by {text(r['Owner'])!r}, not {owner!r}")
        if text(r["Hours"]) != hours:
            problems.append(f"{name!r} has hours {text(r['Hours'])!r}, not the saved {hours!r}")
        if (r["HasAdvert"] == 1) != (advert is not None):
            problems.append(f"{name!r} has HasAdvert {r['HasAdvert']}")
    if final and set(names) != set(after):
        problems.append(f"the list holds {sorted(names)}, the callers {sorted(after)}")
    return problems, lock.waited


# One caller -----------------------------------------------------------------

def wait_any(term, needles, timeout=30):
    deadline = time.monotonic() + timeout
    while True:
        for n in needles:
            if term.shows(n):
                return n
        if time.monotonic() > deadline or not term.pump():
            raise AssertionError(f"none of {needles!r} on screen; screen was:\n{term.text()}")


def wait_new(term, needles, since, timeout=30):
    """The needle (bytes) that arrives first after raw byte `since`: what a
    key drew, never what was on the screen before it."""
    deadline = time.monotonic() + timeout
    while True:
        found = [(term.raw.find(n, since), n) for n in needles]
        found = [(at, n) for at, n in found if at >= 0]
        if found:
            return min(found)[1]
        if time.monotonic() > deadline or not term.pump():
            raise AssertionError(f"none of {needles!r} came; screen was:\n{term.text()}")


class Caller(threading.Thread):
    """A caller on node `node` doing his operations until `end`."""

    def __init__(self, node, door, model, work, seed, end, uploads=True):
        super().__init__(daemon=True)
        self.node, self.door, self.model, self.end = node, door, model, end
        self.name = f"{FIRST_NAMES[node - 1]} NODE{node}"
        self.rng = random.Random(seed)
        self.uploads = uploads
        self.home = pathlib.Path(work) / f"caller{node}"
        self.home.mkdir()
        self.drop = self.home / "DOOR.SYS"
        self.drop.write_bytes(doorsys(name=self.name, minutes=120))
        self.mine, self.count = [], 0
        self.done = {}  # operation -> how many completed
        self.error = None
        self.term = start_door(door, env={"BFOLIO_NODE": str(node),
                                          "BFOLIO_DROPFILE": str(self.drop)})

    def run(self):
        try:
            self.term.wait_for(WAIT, timeout=30)
            press(self.term, " ", MAIN_MENU)
            while time.monotonic() < self.end:
                self.one_operation()
            self.term.settle(0.1)
            self.term.send("q")
            assert self.term.wait_exit(timeout=30) == 0
        except Exception:  # reported by the test, with the caller's screen
            self.error = f"node {self.node}:\n{traceback.format_exc()}\n{self.term.text()}"

    def one_operation(self):
        choices = ["add"] * 3 + ["search"] * 2 + ["browse"]
        if self.mine:
            choices += ["edit"] * 2 + ["delete"] * (3 if len(self.mine) > 3 else 1)
        op = self.rng.choice(choices)
        upload = op == "add" and self.uploads and self.rng.random() < 0.3
        getattr(self, op)(*([upload] if op == "add" else []))
        key = "upload" if upload else op
        self.done[key] = self.done.get(key, 0) + 1

    def busy(self):
        """The list's lock was not had: the caller is told and goes on."""
        self.term.wait_for(WAIT)
        press(self.term, " ", MAIN_MENU)

    # The operations ----------------------------------------------------

    def add(self, upload):
        t = self.term
        self.count += 1
        name = f"{self.name.split()[0].title()} Board {self.node}-{self.count:03d}"
        press(t, "4", "What is the BBS number?")
        fill_add_dialogue(t, name, f"(312)555-{self.node}{self.count:03d}", self.name.title(),
                          description=[f"Node {self.node}"] * 3, timeout=30)
        question = "Do you wish to upload an ANSI advertisement screen?"
        with self.model.lock:
            self.model.boards[name] = Board(self.name)
        if upload:
            self.send_advert(name, question)
        else:
            t.wait_for(question, timeout=30).send("N")
        t.wait_for("Is all the info Shown Correct? (Y/N)", timeout=30)
        t.settle(0.05)
        t.screen.erase_in_display(2)
        t.send("Y")
        if wait_any(t, [MAIN_MENU, BUSY]) == BUSY:
            self.busy()
            with self.model.lock:
                del self.model.boards[name]
            return
        self.model.change(name, settled=True)
        self.mine.append(name)

    def send_advert(self, name, question):
        t = self.term
        upload = self.home / f"U{self.node}{self.count:03d}.ANS"
        upload.write_bytes(advert_bytes(name))
        t.wait_for(question, timeout=30).send("Y")
        t.wait_for("What is the Filename of the Screen?", timeout=30).enter(upload.name)
        t.wait_for("Choose a Transfer Protocal..", timeout=30)
        mark = len(t.raw)
        t.send("Z")
        assert send_with_sz(t, upload, since=mark) == 0
        t.wait_for("Upload Complete", timeout=30)
        self.model.change(name, advert=advert_bytes(name))
        press(t, " ", "Is all the info Shown Correct? (Y/N)")

    def edit(self):
        t = self.term
        name = self.rng.choice(self.mine)
        hours = f"{self.rng.randint(1, 12)}am-{self.rng.randint(1, 12)}pm"
        self.model.change(name, settled=False)
        press(t, "6", "Name of BBS you wish to Edit?")
        t.enter(name)
        if wait_any(t, ["Edit Menu", BUSY]) == BUSY:
            self.busy()
            self.model.change(name, settled=True)
            return
        press(t, "H", "What are the operating hours")
        t.enter(hours)
        t.wait_for("Edit Menu", timeout=30)
        self.model.change(name, hours=hours)  # saved, or saved on leaving the menu
        press(t, "Q", MAIN_MENU)
        self.model.change(name, settled=True)

    def delete(self):
        t = self.term
        name = self.rng.choice(self.mine)
        self.model.change(name, settled=False)
        press(t, "5", "Name of BBS you wish to Delete :")
        t.enter(name)
        if wait_any(t, [MAIN_MENU, BUSY]) == BUSY:
            self.busy()
            self.model.change(name, settled=True)
            return
        self.mine.remove(name)
        with self.model.lock:
            del self.model.boards[name]

    def search(self):
        t = self.term
        name = self.rng.choice(self.mine) if self.mine else "Nothing Like It"
        t.settle(0.05)
        t.screen.erase_in_display(2)
        t.send("3")
        if wait_any(t, ["Search Menu", NO_ACCOUNTS]) != "Search Menu":
            press(t, " ", MAIN_MENU)  # the list is empty at this moment
            return
        t.send("a").wait_for("Full or Partial BBS name to search for:", timeout=30)
        t.enter(name)
        ends = ["Continue Search", "matches found", NO_ACCOUNTS, BUSY]
        while wait_any(t, ends) == "Continue Search":
            assert t.shows(name), f"the search for {name!r} found another board"
            t.screen.erase_in_display(2)
            t.send("c")
        t.wait_for(WAIT)
        t.settle(0.05)
        t.screen.erase_in_display(2)
        t.send(" ")
        if wait_any(t, ["Search Menu", MAIN_MENU]) == "Search Menu":
            press(t, "q", MAIN_MENU)

    def keyed(self, key, needles):
        mark = len(self.term.raw)
        self.term.send(key)
        return wait_new(self.term, needles, mark)

    def browse(self):
        """Up to three boards forward, then Q. Past the last board the door
        shows its notice and, after a key, the last board again (the menu
        when the list has none): each key waits for what the key before it
        drew, so that the notice never takes the Q."""
        board, notice, menu = b"Forward 1 BBS", NO_MORE.encode(), MAIN_MENU.encode()
        seen = self.keyed("2", [board, notice])
        for _ in range(3):
            if seen != board:
                break
            seen = self.keyed("]", [board, notice])
        if seen == notice:
            seen = self.keyed(" ", [board, menu])
        if seen == board:
            seen = self.keyed("q", [menu])
        assert seen == menu
        self.term.settle(0.05)


# The run ----------------------------------------------------------------------

class Run:
    """`callers` callers for `seconds` in a fresh door directory under
    `work`, with the checker and the lock probe beside them."""

    def __init__(self, work, callers=8, seconds=60.0, seed=1, uploads=True):
        self.work = pathlib.Path(work)
        (self.work / "door").mkdir(parents=True)
        self.door = install_door(self.work / "door", boards=[])
        self.model = Model()
        self.seconds, self.count, self.seed, self.uploads = seconds, callers, seed, uploads
        self.problems, self.reader_waits, self.writer_waits = [], [], []

    def go(self):
        rng = random.Random(self.seed)
        self.started = time.monotonic()
        end = self.started + self.seconds
        self.callers = [Caller(n, self.door, self.model, self.work, rng.random(), end,
                               self.uploads) for n in range(1, self.count + 1)]
        stop = threading.Event()
        watchers = [threading.Thread(target=self.checker, args=(rng.random(), stop), daemon=True),
                    threading.Thread(target=self.probe, args=(rng.random(), stop), daemon=True)]
        try:
            for t in self.callers + watchers:
                t.start()
            for c in self.callers:
                c.join(self.seconds + 120)
        finally:
            stop.set()
            for w in watchers:
                w.join(60)
            for c in self.callers:
                c.term.close()
        self.elapsed = time.monotonic() - self.started
        final, _ = check_list(self.door, self.model, final=True)
        self.problems += [f"at the end: {p}" for p in final]
        return self

    def checker(self, seed, stop):
        rng = random.Random(seed)
        while not stop.wait(rng.uniform(0.3, 2.0)):
            problems, waited = check_list(self.door, self.model)
            self.reader_waits.append(waited)
            at = time.monotonic() - self.started
            self.problems += [f"at {at:.1f} s: {p}" for p in problems]

    def probe(self, seed, stop):
        rng = random.Random(seed)
        while not stop.wait(rng.uniform(0.05, 0.2)):
            lock = ListLock(self.door, exclusive=True)
            lock.release()
            self.writer_waits.append(lock.waited)

    def errors(self):
        return [c.error for c in self.callers if c.error]

    def operations(self):
        total = {}
        for c in self.callers:
            for op, n in c.done.items():
                total[op] = total.get(op, 0) + n
        return total
