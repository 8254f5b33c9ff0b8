#!/usr/bin/python3
"""Writes a few sample boards into DIR/List.dat, with an ANSI advertisement
screen (AD_1) for the first, for the demo door directory.

usage: tools/make_demo_boards.py DIR
"""

import pathlib
import struct
import sys

RECORD = struct.Struct("<h40s40s30s30s14s30s20shhhh7s30s77s77s77s17s" + "30s" * 5 + "19s" * 5 + "h")
assert RECORD.size == 746

BOARDS = [
    # name, sysop, number, location, access, cost, audience, nodes, baud, software,
    # description, hours, networks
    ("The Pit", "Sam Sysop", "(217)555-0101", "Springfield, IL", 1, 1, 1, 2, "28800",
     "Renegade", ["Doors, files and a busy message base.", "Home of the Boardfolio list."],
     "24 hours", [("FidoNet", "1:233/12"), ("SpringNet", "50:1/3")]),
    ("Starbase BBS", "Ann Lee", "(309)555-0142", "Peoria, IL", 1, 2, 2, 1, "14400",
     "Wildcat", ["Star Trek echoes and an online game every night."], "8pm-6am", []),
    ("Comma, Inc.", "Bob Grey", "(618)555-0177", "Carbondale, IL", 2, 1, 1, 1, "9600",
     "Spitfire", ["Members only: programmers' hangout."], "24 hours", [("FidoNet", "1:2250/4")]),
    ("Night Owl", "Cleo Park", "(815)555-0199", "Rockford, IL", 1, 1, 3, 2, "2400",
     "RemoteAccess 2.xx", ["Adults only.", "Bring your own coffee."], "11pm-5am", []),
]

ADVERT = (
    "\x1b[2J\x1b[1;33m" + "\u2588" * 79 + "\r\n"
    "\x1b[1;37;41m" + "  THE PIT  ".center(79) + "\x1b[0m\r\n"
    "\x1b[1;36m" + "Doors * Files * Messages * FidoNet 1:233/12".center(79) + "\r\n"
    "\x1b[0;32m" + "Call (217)555-0101, 24 hours, up to 28800 baud".center(79) + "\r\n"
    "\x1b[1;33m" + "\u2588" * 79 + "\x1b[0m\r\n"
)


def fit(text, width):
    return text.encode("cp437")[:width].ljust(width, b" ")


def record(number, board):
    (name, sysop, phone, location, access, cost, audience, nodes, baud, software, description,
     hours, networks) = board
    description = (description + ["", "", ""])[:3]
    names, nodes_out = [], []
    for slot in range(5):
        if slot < len(networks):
            names.append(fit(networks[slot][0], 30))
            nodes_out.append(fit(networks[slot][1], 19))
        else:
            names.append(fit("No Network", 30))
            nodes_out.append(b"\0" * 19)
    return RECORD.pack(number, fit(sysop.upper(), 40), b"\0" * 40, fit(sysop, 30), fit(name, 30),
                       fit(phone, 14), fit("None", 30), fit(location, 20), access, cost, audience,
                       nodes, fit(baud, 7), fit(software, 30), *(fit(d, 77) for d in description),
                       fit(hours, 17), *names, *nodes_out, 1 if number == 1 else 0)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    door = pathlib.Path(sys.argv[1])
    door.joinpath("List.dat").write_bytes(
        b"".join(record(n, b) for n, b in enumerate(BOARDS, 1)))
    door.joinpath("AD_1").write_bytes(ADVERT.encode("cp437"))


if __name__ == "__main__":
    main()
