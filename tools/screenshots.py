#!/usr/bin/python3
"""Pictures of the door's main screens as a remote ANSI caller sees them,
and of the list's web site.

Runs the built programs (build/bin, or BF_BIN) under `batrun BFOLIO.BAT` in
a demo door directory, as a caller on a pseudo-terminal, cuts what the
caller receives into one stream per screen and renders each with ansilove
(Debian package ansilove) to docs/NAME.png. Then it exports the demo's web
site (`bfolio-admin export --format html`) and photographs its index and
one board's page in headless Chromium (packages chromium, chromium-driver,
python3-selenium) as docs/web-index.png and docs/web-board.png. Run it as
tools/screenshots; either half is left out, with the reason, where its
programs are missing.
"""

import pathlib
import shutil
import subprocess
import sys
import tempfile

REPO = pathlib.Path(__file__).resolve().parents[1]
sys.path.insert(0, str(REPO / "tests" / "e2e"))

from conftest import doorsys_lines, write_lines  # noqa: E402
from conftest import BIN, RECORD  # noqa: E402
from door_helpers import MAIN_MENU, WAIT, press, start_door  # noqa: E402
from web_browser import start_browser, why_no_browser  # noqa: E402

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


# Addresses for the demo's boards on the web pages (the record's Address
# field, 40 bytes after RecordNumber and Owner).
DEMO_ADDRESSES = ["telnet://pit.example.net:2323", "starbase.example.org",
                  "ssh://comma.example.com:2222", "rlogin://nightowl.example.net"]


def web_shots():
    why = why_no_browser()
    if why:
        print(f"web pictures left out: {why}")
        return
    with tempfile.TemporaryDirectory() as tmp:
        door = pathlib.Path(tmp) / "door"
        demo_door(door)
        listed = bytearray((door / "List.dat").read_bytes())
        for n, address in enumerate(DEMO_ADDRESSES):
            at = n * RECORD.size + 42
            if at < len(listed):
                listed[at:at + 40] = address.encode().ljust(40, b"\0")
        (door / "List.dat").write_bytes(bytes(listed))
        site = pathlib.Path(tmp) / "site"
        subprocess.run([BIN.resolve() / "bfolio-admin", "export", "--format", "html", "-o", str(site)],
                       cwd=door, check=True)
        browser = start_browser(pathlib.Path(tmp) / "profile", width=1120, height=900)
        try:
            for name, page in [("web-index", "index.html"), ("web-board", "board/1.html")]:
                browser.get((site / page).as_uri())
                png = DOCS / f"{name}.png"
                browser.save_screenshot(str(png))
                print(png.relative_to(REPO))
        finally:
            browser.quit()


def main():
    DOCS.mkdir(exist_ok=True)
    web_shots()
    if shutil.which("ansilove") is None:
        sys.exit("door pictures left out: ansilove is missing (sudo apt-get install ansilove)")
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
