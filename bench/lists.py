"""Door directories for the benchmarks: configuration, drop file, a list.

The record layout and the drop file come from the end-to-end harness, so
that both always agree with the programs.
"""

import pathlib
import struct
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[1] / "tests" / "e2e"))

from conftest import RECORD, board, doorsys_lines, write_config, write_lines  # noqa: E402

NAME_OFFSET = struct.calcsize("<h40s40s30s")  # BbsName follows the sysop
CHUNK = 4096


def write_boards(path, count):
    """`count` boards named "Board n", written a chunk at a time.

    RecordNumber is 16 bits and 0 ends a walk, so past 32767 it counts
    round again from 1: only the walk's end marker matters here.
    """
    template = bytearray(board(1, ""))
    with open(path, "wb") as out:
        chunk = bytearray()
        for n in range(1, count + 1):
            record = bytearray(template)
            struct.pack_into("<h", record, 0, (n - 1) % 32767 + 1)
            record[NAME_OFFSET:NAME_OFFSET + 30] = f"Board {n}".encode().ljust(30)
            chunk += record
            if n % CHUNK == 0:
                out.write(chunk)
                chunk = bytearray()
        out.write(chunk)
    assert pathlib.Path(path).stat().st_size == count * RECORD.size


def door_dir(path, boards):
    path = pathlib.Path(path)
    path.mkdir(parents=True, exist_ok=True)
    write_config(path)
    write_lines(path / "DOOR.SYS", doorsys_lines())
    write_boards(path / "List.dat", boards)
    return path


def set_active(door, word):
    """Active.dat as the programs hand over to one another (None: absent)."""
    active = pathlib.Path(door) / "Active.dat"
    if word is None:
        active.unlink(missing_ok=True)
    else:
        write_lines(active, [word])


def write_batch(path, lines):
    write_lines(path, lines)
