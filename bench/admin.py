"""The sysop tool's rows: the probe against its ideal, import and export
against cp of the same bytes, and how each grows with the list.

    admin_rows(bins, work, repetitions) -> [Row, ...]
"""

import pathlib
import selectors
import shutil
import socket
import subprocess
import threading
import time

import lists
from run import Row, median_of, ms, ratio_row

SIZES = (2000, 8000, 30000)
PROBE_BOARDS = 1000
PROBE_ANSWERING = 100
PROBE_TIMEOUT = 0.2
PROBE_PARALLEL = 32


def timed(argv):
    start = time.perf_counter()
    subprocess.run(argv, check=True, stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def csv_of(count):
    rows = ["name,number,address,location"]
    rows += [f"Board {n},{n:014d},b{n}.example.net:{2000 + n % 60000},Town {n}"
             for n in range(1, count + 1)]
    return ("\r\n".join(rows) + "\r\n").encode()


def import_once(bins, door, source):
    list_file = door / "List.dat"
    list_file.unlink(missing_ok=True)
    return timed([str(bins / "bfolio-admin"), "-d", str(door), "import", str(source)])


def import_export_rows(bins, work, repetitions):
    rows, per_board = [], {}
    for count in SIZES:
        door = lists.door_dir(work / f"admin{count}", 0)
        source = work / f"import{count}.csv"
        source.write_bytes(csv_of(count))
        copy = work / "copy.csv"
        seconds = median_of(repetitions, lambda: import_once(bins, door, source))
        cp = median_of(repetitions, lambda: timed(["cp", str(source), str(copy)]))
        per_board[count] = seconds / count
        budget = "at most 20x" if count == SIZES[-1] else "growth only"
        rows.append(ratio_row(f"import of {count:,} boards (CSV) vs cp", seconds, cp, budget,
                              most=20 if count == SIZES[-1] else None))
        for fmt in ("syncterm", "csv", "json"):
            out = work / f"export.{fmt}"
            argv = [str(bins / "bfolio-admin"), "-d", str(door), "export", "--format", fmt,
                    "-o", str(out)]
            seconds = median_of(repetitions, lambda: timed(argv))
            cp = median_of(repetitions, lambda: timed(["cp", str(out), str(copy)]))
            per_board[(fmt, count)] = seconds / count
            if count == SIZES[-1]:
                rows.append(ratio_row(f"export --format {fmt}, {count:,} boards vs cp", seconds,
                                      cp, "at most 2x", most=2))
    for key, label in ((None, "import"), ("syncterm", "export --format syncterm")):
        small = per_board[SIZES[0] if key is None else (key, SIZES[0])]
        large = per_board[SIZES[-1] if key is None else (key, SIZES[-1])]
        rows.append(Row(f"{label}: time per board at 30,000 over 2,000", f"{large * 1e6:.1f} us",
                        f"{small * 1e6:.1f} us", f"{large / small:.2f}x",
                        "at most 1.5x (linear)", large / small <= 1.5))
    return rows


class Boards:
    """Loopback listeners: one that greets at once, one that stays silent;
    every connection is accepted, so none waits in a listen queue."""

    def __init__(self):
        self.selector = selectors.DefaultSelector()
        self.greeter = self._listen(b"\xff\xfb\x01")
        self.silent = self._listen(None)
        self.stop = False
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _listen(self, greeting):
        s = socket.socket()
        s.bind(("127.0.0.1", 0))
        s.listen(4096)
        s.setblocking(False)
        self.selector.register(s, selectors.EVENT_READ, ("listen", greeting))
        return s.getsockname()[1]

    def _serve(self):
        while not self.stop:
            for key, _ in self.selector.select(0.05):
                kind, greeting = key.data
                if kind == "listen":
                    conn, _ = key.fileobj.accept()
                    conn.setblocking(False)
                    if greeting:
                        conn.send(greeting)
                    self.selector.register(conn, selectors.EVENT_READ, ("peer", None))
                else:
                    self.selector.unregister(key.fileobj)
                    key.fileobj.close()

    def close(self):
        self.stop = True
        self.thread.join()


def probe_rows(bins, work, repetitions):
    boards = Boards()
    try:
        door = lists.door_dir(work / "probe", 0)
        records = []
        for n in range(1, PROBE_BOARDS + 1):
            port = boards.greeter if n % (PROBE_BOARDS // PROBE_ANSWERING) == 0 else boards.silent
            address = f"127.0.0.1:{port}".encode().ljust(40, b"\0")
            records.append(lists.board(n, f"Board {n}", Address=address))
        (door / "List.dat").write_bytes(b"".join(records))
        argv = [str(bins / "bfolio-admin"), "-d", str(door), "probe", "--timeout",
                str(PROBE_TIMEOUT), "--parallel", str(PROBE_PARALLEL)]

        def once():
            start = time.perf_counter()
            subprocess.run(argv, stdout=subprocess.DEVNULL)  # exits 1: boards fail
            return time.perf_counter() - start

        seconds = median_of(max(1, repetitions // 3), once)
    finally:
        boards.close()
    ideal = PROBE_BOARDS / PROBE_PARALLEL * PROBE_TIMEOUT
    return [ratio_row(f"probe of {PROBE_BOARDS:,} boards, {PROBE_BOARDS - PROBE_ANSWERING} "
                      f"silent, vs {PROBE_BOARDS:,}/{PROBE_PARALLEL} x timeout",
                      seconds, ideal, "at most 1.3x", most=1.3)]


def admin_rows(bins, work, repetitions):
    work = pathlib.Path(work)
    rows = probe_rows(bins, work, repetitions)
    rows += import_export_rows(bins, work, repetitions)
    shutil.rmtree(work / "probe", ignore_errors=True)
    return rows


if __name__ == "__main__":  # python3 bench/admin.py BUILD_DIR: these rows alone
    import sys
    import tempfile
    from run import print_table
    bins = pathlib.Path(sys.argv[1]).resolve() / "bin"
    with tempfile.TemporaryDirectory(prefix="bf_bench_") as work:
        print_table(admin_rows(bins, work, 3))
