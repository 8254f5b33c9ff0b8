#!/usr/bin/python3
"""Pictures of the door's main screens as a remote ANSI caller sees them.

Runs the built programs (build/bin, or BF_BIN) under `batrun BFOLIO.BAT` in
a demo door directory, as a caller on a pseudo-terminal, cuts what the
caller receives into one stream per screen and renders each with ansilove
(Debian package ansilove) to docs/NAME.png. Run it as tools/screenshots.
"""

import pathlib
import shutil
import subprocess
import sys
import tempfile

REPO = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(REPO / "tests" / "e2e"))

from conftest import doorsys_lines, write_lines  # noqa: E402
from door_helpers import MAIN_MENU, WAIT, press, start_door  # noqa: E402

DOCS = REPO / "docs"


def demo_door(where):
    subprocess.run([str(REPO / "tools" / "make_demo_door.sh"), str(where)], check=True,
                   stdout=subprocess.DEVNULL)
    # A remote caller on COM1 rather than the demo's console caller.
    write_lines(where / "DOOR.SYS", doorsys_lines(name="JOHN SMITH"))


def as_ansi(stream):
    # The door clears the caller's screen with a form feed and ESC[2J ESC[H;
    # ansilove wants the sequence alone.
    return stream.replace(b"\x0c", b"")


def main():
    if shutil.which("ansilove") is None:
        sys.exit("ansilove is missing: sudo apt-get install ansilove")
    DOCS.mkdir(exist_ok=True)
    shots = []
    with tempfile.TemporaryDirectory() as tmp:
        door = pathlib.Path(tmp) / "door"
        demo_door(door)
        term = start_door(door)
        try:
            def cut(name, keys, then):
                mark = len(term.raw)
                press(term, keys, then).settle(0.3)
                shots.append((name, bytes(term.raw[mark:])))

            term.wait_for(WAIT, timeout=15).settle(0.3)
            shots.append(("title", bytes(term.raw)))
            cut("main-menu", " ", MAIN_MENU)
            cut("short-list", "1", WAIT)
            press(term, " ", MAIN_MENU)
            cut("record", "2", "Forward 1 BBS")
            mark = len(term.raw)
            term.send("v").wait_for(WAIT).settle(0.3)
            shots.append(("advertisement", bytes(term.raw[mark:])))
            press(term, " ", "Forward 1 BBS")
            press(term, "q", MAIN_MENU)
            cut("search-menu", "3", "Search Menu")
            press(term, "q", MAIN_MENU)
            term.settle(0.1)
            term.send("q")
            term.wait_exit(timeout=15)
        finally:
            term.close()
        for name, stream in shots:
            ans = pathlib.Path(tmp) / f"{name}.ans"
            ans.write_bytes(as_ansi(stream))
            png = DOCS / f"{name}.png"
            subprocess.run(["ansilove", "-q", "-o", str(png), str(ans)], check=True)
            print(png.relative_to(REPO))


if __name__ == "__main__":
    main()
