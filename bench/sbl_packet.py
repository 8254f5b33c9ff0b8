"""An FTN packet (type 2+) of SBL entries, as another system's tosser
leaves it for a door point: the incoming side of the shared directory's
benchmark. The same boards as CSV, for the import it is measured against."""

import json
import struct

POINT = "99:1/2.1"
HOST = "99:1/2"
PASSWORD = "bench"


def _board(n):
    return {"name": f"Shared {n}", "sysop": [{"name": f"Sysop {n}"}],
            "service": [{"protocol": "telnet", "address": f"bbs{n}.example.net", "port": 23}],
            "location": "Springfield, IL", "software": "Mystic",
            "description": ["A board for the benchmark."],
            "entry": {"created": {"on": "2026-12-01T00:00:00Z", "by": f"Creator {n}",
                                  "at": "99:1/3.1"},
                      "updated": {"on": "2026-12-01T00:00:00Z", "by": f"Creator {n}",
                                  "at": "99:1/3.1"}}}


def _message(n):
    entry = _board(n)
    body = (f"AREA:BFOLIO\r\x01MSGID: 99:1/3.1 {n:08x}\r\x01TZUTC: 0000\r\x01CHRS: CP437 2\r"
            f"Name:          {entry['name']}\r\rjson-begin\r{json.dumps(entry)}\rjson-end\r"
            f"--- bench\r * Origin: Bench (99:1/3.1)\r")
    head = struct.pack("<7H", 2, 2, 2, 1, 1, 0, 0) + b"01 Dec 26  00:00:00\0"
    return (head + b"SBL\0" + f"Creator {n}\0".encode() + entry["name"].encode() + b"\0"
            + body.encode("cp437") + b"\0")


def write_packet(path, count):
    header = struct.pack("<12H", 2, 2, 2026, 11, 1, 0, 0, 0, 0, 2, 1, 1)
    header += bytes([0xFE, 1]) + PASSWORD.encode().ljust(8, b"\0")
    header += struct.pack("<HHHHBBHHHHHI", 99, 99, 0, 0x0100, 0, 1, 1, 99, 99, 0, 1, 0)
    with open(path, "wb") as out:
        out.write(header)
        for n in range(1, count + 1):
            out.write(_message(n))
        out.write(b"\0\0")


def write_csv(path, count):
    with open(path, "w") as out:
        out.write("name,sysop,address,location,software,description1\n")
        for n in range(1, count + 1):
            out.write(f"Shared {n},Sysop {n},bbs{n}.example.net,\"Springfield, IL\",Mystic,"
                      "A board for the benchmark.\n")


def config(inbound, outbound):
    return (f"ftn_address={POINT}\nhost_address={HOST}\npacket_password={PASSWORD}\n"
            f"echo_tag=BFOLIO\ndoor_inbound={inbound}\ndoor_outbound={outbound}\n")
