"""The installed door as a host starts it: a copy of the shipped door
directory, the host's drop file of each kind, and `batrun BFOLIO.BAT` on a
pseudo-terminal, for the test_door_* and test_install_* files."""

import os
import select
import shutil
import struct
import subprocess
import time

import pyte

from conftest import BIN, DOORDIR, Terminal, board, doorsys_lines, write_config, write_lines
from conftest import hang_up, wait_gone, write_list  # noqa: F401

MAIN_MENU = "Main Menu"
WAIT = "Press [ANY KEY] to continue:"
CALLER = "JOHN SMITH"


def pcboard14(name=CALLER, minutes=60, credit=0):
    """Record 1 of a PCBOARD.SYS 14.x for a remote ANSI caller on COM1, with
    `credit` minutes already at offset 78."""
    rec = bytearray(b" " * 128)
    rec[0:8] = b"-1 0 0 0"
    rec[11:12] = b"Y"
    rec[13:23] = b"3840038400"
    rec[23:25] = struct.pack("<h", 7)
    rec[63:65] = struct.pack("<h", 1024)
    rec[78:80] = struct.pack("<h", credit)
    rec[84:109] = name.encode().ljust(25)
    rec[109:111] = struct.pack("<h", minutes)
    rec[111] = 1
    rec[121:125] = b"\0\0\0\0"
    rec[125:126] = b"1"
    return bytes(rec)


def pcboard12(name=CALLER, minutes=60):
    """Record 1 of a PCBOARD.SYS 12.x; the port comes from the PCB121 word."""
    rec = bytearray(b" " * 128)
    rec[0:10] = b"-1 0 0 0  "
    rec[10:14] = b"2400"
    rec[14:41] = name.encode().ljust(27)
    rec[70:72] = struct.pack("<h", 7)
    rec[76:80] = struct.pack("<f", minutes * 60.0)
    return bytes(rec)


def crlf(lines):
    return b"".join(line.encode("cp437") + b"\r\n" for line in lines)


def doorsys(name=CALLER, minutes=60, graphics="GR"):
    return crlf(doorsys_lines(name=name, minutes=minutes, graphics=graphics))


def dorinfo(name=CALLER, minutes=60):
    first, last = name.split(" ", 1)
    return crlf(["Demo BBS", "SAM", "SYSOP", "COM1", "38400 BAUD,N,8,1", "0", first, last,
                 "Springfield, IL", "1", "100", str(minutes)])


def callinfo(name=CALLER, minutes=60):
    return crlf([name, "5", "Springfield, IL", "100", str(minutes), "COLOR", "SECRET", "7",
                 "2", "10:30", "XYZ", "1", "5", "2.5", "1000", "100", "217-555-1212",
                 "01/02/26", "EXPERT", "Z", "EXTRA", "42", "24", "3", "5", "6", "8", "REMOTE",
                 "COM1"])


def text_line(data, n):
    return data.split(b"\r\n")[n - 1]


class DropKind:
    """One kind of drop file: its name, the type word BFOLIO.BAT passes on,
    how it is made, and how its written-back form shows the minutes left."""

    def __init__(self, ident, file_name, word, make, minutes_left, graphics=True,
                 word_in_batch=False):
        self.ident, self.file_name, self.word = ident, file_name, word
        self.make, self.minutes_left, self.graphics = make, minutes_left, graphics
        # The main program comes back through BFOLIO.BAT without arguments,
        # so a word the drop file's name does not imply must stand in it.
        self.word_in_batch = word_in_batch

    def __repr__(self):
        return self.ident


def pcb12_minutes(data):
    return int(struct.unpack_from("<f", data, 76)[0]) // 60


def pcb14_minutes(data):
    # 14.x carries no minutes back; the flags it rewrites show the write.
    assert data[0:8] == b"-10 0 0 ", data[0:8]
    return struct.unpack_from("<h", data, 109)[0]


KINDS = [
    DropKind("pcboard14", "PCBOARD.SYS", None, pcboard14, pcb14_minutes),
    DropKind("pcboard12", "PCBOARD.SYS", "PCB121", pcboard12, pcb12_minutes,
             word_in_batch=True),
    DropKind("doorsys", "DOOR.SYS", "DOORSYS", doorsys, lambda d: int(text_line(d, 19))),
    DropKind("dorinfo", "DORINFO1.DEF", "RBBS", dorinfo, lambda d: int(text_line(d, 12))),
    DropKind("callinfo", "CALLINFO.BBS", "WILDCAT", callinfo, lambda d: int(text_line(d, 5))),
    DropKind("plaintext", "DOOR.SYS", "DOORSYS", lambda **kw: doorsys(graphics="NG", **kw),
             lambda d: int(text_line(d, 19)), graphics=False),
]
KIND = {k.ident: k for k in KINDS}


def install_door(door_dir, kind=KIND["doorsys"], name=CALLER, boards=None, fifth="YES"):
    """A copy of the shipped door directory with a drop file of `kind`."""
    for f in DOORDIR.iterdir():
        shutil.copy(f, door_dir / f.name)
    write_config(door_dir, drop_file=kind.file_name, fifth=fifth)
    (door_dir / kind.file_name).write_bytes(kind.make(name=name))
    if kind.word_in_batch:
        set_main_line(door_dir, f"BFOLIO19.EXE BFOLIO.CFG {kind.word}")
    if boards is not None:
        write_list(door_dir, boards)
    return door_dir


def set_main_line(door_dir, line):
    """Rewrites the line of BFOLIO.BAT that starts the main program."""
    bat = door_dir / "BFOLIO.BAT"
    lines = bat.read_bytes().split(b"\r\n")
    at = [i for i, l in enumerate(lines) if l.upper().startswith(b"BFOLIO19.EXE")]
    assert len(at) == 1, lines
    lines[at[0]] = line.encode()
    bat.write_bytes(b"\r\n".join(lines))


def sample_boards():
    return [board(1, "The Pit", Owner="MARY JONES", BbsNumber="(217)555-0101"),
            board(2, "Starbase BBS", Owner="MARY JONES", BbsNumber="(312)555-0102",
                  Software="Synchronet", HasAdvert=1)]


def start_door(door_dir, kind=KIND["doorsys"], env=None, args=None):
    """`batrun BFOLIO.BAT [word]` in the door directory, the caller on stdio."""
    argv = [BIN / "batrun", "BFOLIO.BAT"]
    if args is None:
        args = [kind.word] if kind.word and not kind.word_in_batch else []
    argv += args
    full_env = {"DOOR_COM1": "stdio"}
    full_env.update(env or {})
    return Terminal(argv, door_dir, env=full_env)


def press(term, keys, then):
    """Sends keys that redraw the whole screen and waits for `then` on the
    new screen, not on what was there before."""
    term.settle(0.1)
    term.screen.erase_in_display(2)
    term.send(keys)
    return term.wait_for(then, timeout=15)


def fill_add_dialogue(term, name, number, sysop, *, location="Chicago, IL", hours="24 hours",
                      software="Mystic", multi_node="y", networks=(), description=("", "", ""),
                      timeout=15):
    """Answers the add dialogue from the BBS number to the last description
    line, for a public, free, family board at the top baud rate; `networks`
    holds (name, node) pairs. The advertisement question after it is the
    caller's to answer."""
    for prompt, text in [("What is the BBS number?", number),
                         ("What is the BBS internet address?", ""),
                         ("What is the BBS name?", name),
                         ("What is the SysOp's name?", sysop),
                         ("What is the Co-SysOp's name?", ""),
                         ("What City/State is this BBS located?", location)]:
        term.wait_for(prompt, timeout=timeout).enter(text)
    term.wait_for("What is the max baudrate", timeout=timeout).send("6")
    term.wait_for("What are the operating hours", timeout=timeout).enter(hours)
    term.wait_for("What BBS Software", timeout=timeout).send("5")
    term.wait_for("What type Software is run?", timeout=timeout).enter(software)
    for prompt, k in [("Is this a Public BBS?", "y"), ("Is this a Pay BBS?", "n"),
                      ("Is this a Multi Node BBS?", multi_node),
                      ("What type of Board is this?", "1")]:
        term.wait_for(prompt, timeout=timeout).send(k)
    for n, (network, node) in enumerate(networks, 1):
        term.wait_for(f"Network #{n} Name?", timeout=timeout).enter(network)
        term.wait_for("Node Number", timeout=timeout).enter(node)
    term.wait_for(f"Network #{len(networks) + 1} Name?", timeout=timeout).enter("")
    for prompt, text in zip(("1>", "2>", "3>"), description):
        term.wait_for(prompt, timeout=timeout).enter(text)


ZFIN = b"**\x18B0800000000022d\r\x8a"


def run_on_caller_side(term, argv, cwd, receiver, timeout=60):
    """Runs a transfer program as the caller's terminal would, joined to the
    line through pipes: on the pty itself its flushes and mode changes would
    reach the door's side of the line too. A receiver's session ends when it
    has answered the sender's ZFIN, as a terminal's own Zmodem does: rz
    would wait on for the sender's "OO" (which lrzsz's sz flushes away on a
    pty) and repeat its ZFIN meanwhile, and the door would take the repeats
    for keys. What the door sends after that goes to the screen."""
    deadline = time.monotonic() + timeout
    program = subprocess.Popen(argv, cwd=cwd, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                               stderr=open(cwd / f"{argv[0]}.log", "wb"))
    line, out = term.child.child_fd, program.stdout.fileno()
    asked = 0
    tail = b""
    try:
        while time.monotonic() < deadline:
            ready, _, _ = select.select([line, out], [], [], 0.05)
            if out in ready:
                data = os.read(out, 65536)
                if not data:
                    break  # the program has ended and said its last
                if program.stdin.closed:
                    continue
                if receiver and asked and ZFIN in data:
                    data = data[:data.index(ZFIN) + len(ZFIN)]
                    program.stdin.close()  # the session is over
                os.write(line, data)
            if line in ready:
                data = os.read(line, 65536)
                asked += (tail + data).count(ZFIN) - tail.count(ZFIN)
                tail = (tail + data)[-len(ZFIN):]
                if not program.stdin.closed and program.poll() is None:
                    program.stdin.write(data)
                    program.stdin.flush()
                else:
                    term._feed(data)
    except BrokenPipeError:
        pass  # the program has ended; its last words are still read above
    finally:
        if program.poll() is None:
            program.kill()
    return program.wait()


def wait_raw_since(term, needle, since, timeout=15):
    deadline = time.monotonic() + timeout
    while needle not in term.raw[since:]:
        assert time.monotonic() < deadline and term.pump(), f"{needle!r} never came"


def send_with_sz(term, path, since=0):
    """The caller's terminal answers the door's receiver with sz."""
    wait_raw_since(term, b"**\x18B01", since)  # the receiver's ZRINIT
    return run_on_caller_side(term, ["sz", "-q", path.name], path.parent, False)


def receive_with_rz(term, dest, since=0):
    """rz starts once the door's sender has asked for a receiver, as a
    terminal's auto-download does, so that no stray receiver frames outlive
    the transfer and reach the door as keys."""
    wait_raw_since(term, b"**\x18B00", since)  # the sender's ZRQINIT
    return run_on_caller_side(term, ["rz", "-y"], dest, True)


def end_of_run_files(door_dir):
    """What the quit path leaves: End.Dat holding END and no hand-off files."""
    names = {p.name.upper(): p for p in door_dir.iterdir()}
    assert names["END.DAT"].read_bytes() == b"END\r\n"
    left = {"ACTIVE.DAT", "TEMP.BAT", "TEMP1.BAT", "TEMP.DAT"} & names.keys()
    assert not left, left


# A console and a separate caller ---------------------------------------------


class Caller:
    """The far end of the caller's line, rendered as an ANSI terminal."""

    def __init__(self):
        self.master, slave = os.openpty()
        self.path = os.ttyname(slave)
        os.close(slave)
        os.set_blocking(self.master, False)
        self.screen = pyte.Screen(80, 25)
        self.stream = pyte.Stream(self.screen)
        self.raw = bytearray()

    def pump(self):
        try:
            data = os.read(self.master, 65536)
        except (BlockingIOError, OSError):
            return
        self.raw.extend(data)
        self.stream.feed(data.decode("cp437"))

    def text(self):
        return "\n".join(line.rstrip() for line in self.screen.display)

    def send(self, text):
        os.write(self.master, text.encode("cp437"))

    def hangup(self):
        os.close(self.master)


def close_consoles(started):
    """Ends each (console, caller) pair a fixture started: the door's console
    closes, then the caller hangs up if his line is still open."""
    for console, caller in started:
        console.close()
        try:
            caller.hangup()
        except OSError:
            pass


def wait_until(check, terms, timeout=15, what=""):
    deadline = time.monotonic() + timeout
    while not check():
        if time.monotonic() > deadline:
            shown = "\n----\n".join(t.text() for t in terms)
            raise AssertionError(f"{what} never happened; screens:\n{shown}")
        for t in terms:
            t.pump()
        time.sleep(0.02)
