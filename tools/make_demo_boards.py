#!/usr/bin/env python3
"""Writes sample boards into a door directory: List.dat and an
advertisement screen for the first board, so that a new door has something
to show. Usage: make_demo_boards.py DOOR_DIR"""

import pathlib
import struct
import sys

# The list file's record: 746 bytes, 16-bit little-endian integers,
# blank-filled code page 437 text.
RECORD = struct.Struct("<h40s40s30s30s14s30s20shhhh7s30s77s77s77s17s" + "30s" * 5 + "19s" * 5 + "h")

BOARDS = [
    # name, sysop, number, location, baud, software, hours, networks, description, kinds
    ("Starbase BBS", "Dana Kirk", "(217)555-0142", "Springfield, IL", "28800", "Renegade",
     "24 hours", [("FidoNet", "1:2250/14"), ("AmigaNet", "39:120/3")],
     ["Files, doors and a friendly message base since 1991.",
      "Home of the Boardfolio directory.", ""], (1, 1, 1, 2), 1),
    ("The Pit", "Rob Vance", "(312)555-0199", "Chicago, IL", "14400", "Wildcat", "22:00-06:00",
     [], ["Late-night chat and online games.", "", ""], (1, 1, 2, 1), 0),
    ("Lighthouse Point", "Mara Quill", "(207)555-0110", "Portland, ME", "9600",
     "RemoteAccess 2.xx", "24 hours", [("FidoNet", "1:326/7")],
     ["Sailing, weather and tide tables for the coast.", "", ""], (1, 1, 1, 1), 0),
    ("Digital Frontier", "Lee Okafor", "(415)555-0123", "Oakland, CA", "28800", "Spitfire",
     "24 hours", [("FidoNet", "1:161/40"), ("RBBSNet", "8:914/2"), ("Usenet", "")],
     ["Programming conferences, C and assembler.", "Shareware uploads welcome.", ""],
     (1, 2, 1, 2), 0),
    ("Crossroads", "Ann Berg", "(612)555-0171", "Duluth, MN", "2400", "Renegade",
     "18:00-23:00", [], ["A small family board.", "", ""], (2, 1, 1, 1), 0),
]

ADVERT = (
    "\x1b[0;1;37;44m\x0c"
    "\x1b[1;33;44m  \xc9" + "\xcd" * 44 + "\xbb\r\n"
    "  \xba\x1b[1;37m        Welcome to Starbase BBS!            \x1b[1;33m\xba\r\n"
    "  \xba\x1b[0;36;44m   Files \xfa Doors \xfa Messages \xfa FidoNet      \x1b[1;33m\xba\r\n"
    "  \xba\x1b[1;32m        Call (217)555-0142 today         \x1b[1;33m   \xba\r\n"
    "  \xc8" + "\xcd" * 44 + "\xbc\x1b[0m\r\n"
)


def text(value, width):
    return value.encode("cp437")[:width].ljust(width, b" ")


def record(number, board):
    name, sysop, phone, place, baud, software, hours, nets, desc, kinds, advert = board
    names = [text(n, 30) for n, _ in nets] + [text("No Network", 30)] * (5 - len(nets))
    nodes = [text(n, 19) for _, n in nets] + [b"\0" * 19] * (5 - len(nets))
    return RECORD.pack(number, text("SAM SYSOP", 40), b"\0" * 40, text(sysop, 30),
                       text(name, 30), text(phone, 14), text("Unknown", 30), text(place, 20),
                       *kinds, text(baud, 7), text(software, 30),
                       *(text(line, 77) for line in desc), text(hours, 17), *names, *nodes,
                       advert)


def main():
    door_dir = pathlib.Path(sys.argv[1])
    door_dir.joinpath("List.dat").write_bytes(
        b"".join(record(i + 1, b) for i, b in enumerate(BOARDS)))
    door_dir.joinpath("AD_1").write_bytes(ADVERT.encode("latin-1"))


if __name__ == "__main__":
    main()
