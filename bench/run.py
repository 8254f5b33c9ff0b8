"""Runs every benchmark of the door and prints one table.

Each figure is measured against a baseline taken in the same run (a ratio,
or a difference for start-up times), as the median of several repetitions,
so that the table holds on a busy machine. The in-process figures come from
the Google Benchmark programs; the rest start the real programs on a
pseudo-terminal and act as the caller.

    python3 bench/run.py BUILD_DIR [--quick] [--only GROUP[,GROUP...]]

The groups, in the order they run: inprocess, search, start, handoff,
idle, printline, showfile, keys, memory (whose rows for bfolio19, listseek
and batrun take the peaks of idle, search and handoff), contention, web,
share, stress, admin.
"""

import json
import os
import pathlib
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
if len(sys.argv) > 1:  # the end-to-end harness, used by the stress rows, runs this build
    os.environ.setdefault("BF_BIN", str(pathlib.Path(sys.argv[1]).resolve() / "bin"))

import admin as admin_bench  # noqa: E402
import caller  # noqa: E402
import lists  # noqa: E402
import sbl_packet  # noqa: E402

MIB = 1024 * 1024


class Row:
    """One line of the table."""

    def __init__(self, figure, measured, baseline, result, budget, ok):
        self.cells = [figure, measured, baseline, result, budget]
        self.ok = ok


def ms(seconds):
    return f"{seconds * 1000:.2f} ms" if seconds < 0.01 else f"{seconds * 1000:.1f} ms"


def ratio_row(figure, value, base, budget, most=None, least=None, extra_ok=True, note=""):
    r = value / base
    ok = extra_ok and (most is None or r <= most) and (least is None or r >= least)
    return Row(figure, ms(value) + note, ms(base), f"{r:.2f}x", budget, ok)


def above_row(figure, value, base, most):
    d = value - base
    return Row(figure, ms(value), ms(base), f"{d * 1000:+.2f} ms",
               f"at most +{most * 1000:.0f} ms", d <= most)


# Google Benchmark programs ------------------------------------------------


def google_benchmark(build, program, repetitions, only="."):
    """Medians of each benchmark of `program`, by name: (seconds, counters)."""
    out = subprocess.run(
        [build / "bin" / program, f"--benchmark_repetitions={repetitions}",
         f"--benchmark_filter={only}",
         "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
        check=True, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    medians = {}
    for b in json.loads(out)["benchmarks"]:
        single = repetitions == 1 and b.get("run_type") == "iteration"
        if b.get("aggregate_name") != "median" and not single:
            continue
        scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
        name = b["run_name"].split("/")[0]
        counters = {k: v for k, v in b.items() if isinstance(v, (int, float))}
        medians[name] = (b["real_time"] * scale, counters)
    return medians


def in_process_rows(build, repetitions):
    progress("in process")
    rows = []
    walk = google_benchmark(build, "list_file_bench", repetitions)
    rows.append(ratio_row("reading 30,000 boards record by record", walk["BM_WalkList"][0],
                          walk["BM_CatBaseline"][0], "at most 2x (cat)", most=2.0))
    main = google_benchmark(build, "export_bench", repetitions, only="-BM_DeleteWithAdverts")
    cp = main["BM_CpBaseline"][0]
    delete = main["BM_DeleteRebuildVsCp"]
    rows.append(Row("delete rebuild, 30,000 boards", ms(delete[0]), "cp (same iterations)",
                    f"{delete[1]['rebuild_vs_cp']:.2f}x", "at most 2x (cp)",
                    delete[1]["rebuild_vs_cp"] <= 2.0))
    for name, label in [("BM_ShortListExport", "short-list export"),
                        ("BM_DownloadExport", "DList.txt export")]:
        seconds, counters = main[name]
        rise = counters.get("peak_rise_kb", 0)
        rows.append(ratio_row(f"{label}, 30,000 boards", seconds, cp,
                              "at most 2x (cp), peak rise < 1 MiB", most=2.0,
                              extra_ok=rise < 1024, note=f", peak +{rise:.0f} KiB"))
    # Its own median over seven iterations; one repetition is enough.
    progress("delete among 30,000 advertised boards")
    adverts = google_benchmark(build, "export_bench", 1, only="BM_DeleteWithAdverts")
    _, counters = adverts["BM_DeleteWithAdvertsVsPlain"]
    beyond = counters["adverts_vs_plain"]
    rows.append(Row("delete, 30,000 boards with advertisements",
                    f"renames {counters['renames_ms']:.0f} ms + {beyond:.2f}x",
                    ms(counters["plain_ms"] / 1000) + " (no advertisements)", f"{beyond:.2f}x",
                    "at most 3x plus the renames", beyond <= 3.0))
    return rows


# Whole programs -----------------------------------------------------------


STARTED = time.monotonic()


def progress(what):
    print(f"[{time.monotonic() - STARTED:6.1f} s] {what}", file=sys.stderr, flush=True)


def median_of(repetitions, measure):
    return statistics.median(measure() for _ in range(repetitions))


def paired(repetitions, measure, base):
    """Runs the measurement and its baseline one after the other, pair by
    pair, so that both see the same moment of a busy machine: the medians of
    each and the median of the pairs' ratios and differences."""
    values, bases = [], []
    for _ in range(repetitions):
        bases.append(base())
        values.append(measure())
    ratios = [v / b for v, b in zip(values, bases)]
    differences = [v - b for v, b in zip(values, bases)]
    return (statistics.median(values), statistics.median(bases), statistics.median(ratios),
            statistics.median(differences))


def throughput_row(figure, size, pair, baseline_name, least):
    """Bytes per second against a baseline's, pair by pair: the baseline's
    time over the measured time."""
    value, base, ratio, _ = pair
    r = 1 / ratio
    return Row(figure, f"{size / value / MIB:.1f} MiB/s",
               f"{size / base / MIB:.1f} MiB/s ({baseline_name})", f"{r:.2f}x",
               f"at least {least}x ({baseline_name})", r >= least)


def paired_above_row(figure, pair, most):
    value, base, _, difference = pair
    return Row(figure, ms(value), ms(base), f"{difference * 1000:+.2f} ms",
               f"at most +{most * 1000:.1f} ms", difference <= most)


START_BUDGET = 0.0015  # over /bin/true
HANDOFF_BUDGET = 0.005  # over three /bin/true starts


def true_start(work):
    return caller.time_to_exit(["/bin/true"], work)


def start_rows(bins, work, repetitions):
    """Program start to the first byte the caller receives, each start
    paired with a /bin/true start."""
    progress("start")
    rows = []
    door = lists.door_dir(work / "start", 30000)
    programs = [("bfolio19", "RETURN"), ("listseek", None), ("listedit", "ADD")]
    for program, active in programs:
        def once():
            lists.set_active(door, active)
            return caller.time_to_first_byte([bins / program, "BFOLIO.CFG", "DOORSYS"], door)
        rows.append(paired_above_row(f"start to first byte: {program}",
                                     paired(repetitions, once, lambda: true_start(work)),
                                     START_BUDGET))
    if batrun_runs(bins, work):
        lists.write_batch(door / "FIRST.BAT", ["LISTSEEK.EXE BFOLIO.CFG DOORSYS"])
        def first():
            return caller.time_to_first_byte([bins / "batrun", "FIRST.BAT"], door, path=bins)
        def seek():
            return caller.time_to_first_byte([bins / "listseek", "BFOLIO.CFG", "DOORSYS"], door)
        rows.append(paired_above_row("start to first byte: batrun (over listseek's)",
                                     paired(repetitions, first, lambda: true_start(work) + seek()),
                                     START_BUDGET))
    else:
        rows.append(Row("start to first byte: batrun", "not run", "", "",
                        f"at most +{START_BUDGET * 1000:.1f} ms", False))
    return rows


def batrun_runs(bins, work):
    probe = work / "probe"
    probe.mkdir(exist_ok=True)
    lists.write_batch(probe / "PROBE.BAT", ["touch PROBED"])
    subprocess.run([bins / "batrun", "PROBE.BAT"], cwd=probe, timeout=10,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return (probe / "PROBED").exists()


def search_rows(bins, work, repetitions):
    """A search of 200,000 boards that finds nothing, and its peak memory."""
    progress("search")
    door = lists.door_dir(work / "search", 200000)
    needle = "Zq9 nothing like it"
    def grep():
        start = time.monotonic()
        subprocess.run(["grep", "-c", needle, "List.dat"], cwd=door, stdout=subprocess.DEVNULL)
        return time.monotonic() - start
    peaks = []
    def search():
        took, peak = caller.search_nothing(bins / "listseek", door, needle)
        peaks.append(peak)
        return took
    base = median_of(repetitions, grep)
    took = median_of(repetitions, search)
    return [ratio_row("search of 200,000 boards finding nothing", took, base,
                      "at most 1.5x (grep -c)", most=1.5)], max(peaks)


def main_rows(bins, work, repetitions):
    """bfolio19 idling at its menu, and its peak memory after the exports."""
    progress("main")
    door = lists.door_dir(work / "main", 30000)
    lists.set_active(door, "RETURN")
    share, wakes, peak = caller.idle_share(bins / "bfolio19", door, 10.0)
    return [Row("processor share idling at the menu, 10 s", f"{share * 100:.3f}%", "none", "",
                "at most 0.05%", share <= 0.0005),
            Row("wake-ups idling at the menu, 10 s", f"{wakes:.1f}/s", "none", "",
                "at most 2/s", wakes <= 2.0)], peak


def edit_peak(bins, work):
    progress("edit peak")
    door = lists.door_dir(work / "edit", 30000)
    lists.set_active(door, "ADD")
    return caller.peak_at_first_prompt([bins / "listedit", "BFOLIO.CFG", "DOORSYS"], door,
                                       b"What is the BBS number?")


def print_line_rows(bins, work, repetitions):
    progress("print line")
    door = work / "kit"
    door.mkdir(exist_ok=True)
    argv = [bins / "kitprobe", "BFOLIO.CFG", "flood", "20000"]
    sample = door / "flood.bytes"
    caller.capture(argv, door, sample)
    pair = paired(repetitions, lambda: caller.time_to_exit(argv, door),
                  lambda: caller.time_to_exit(caller.raw(["cat", sample]), door))
    return [throughput_row("PrintLine to a pty, bytes/s", sample.stat().st_size, pair,
                           "raw cat", 0.5)]


def show_file_rows(bins, work, repetitions):
    """ShowFile of a 5 MiB ANSI advertisement against cat of the bytes it
    sends: on a pseudo-terminal in raw mode, for a UTF-8 caller there, and
    on a socket line (telnet) against cat into a socket."""
    progress("show file")
    door = work / "show"
    door.mkdir(exist_ok=True)
    line = ("\x1b[1;33;44m\xdb\xdb The quick brown fox \x1b[0;36m jumps over the lazy dog "
            "0123456789")
    (door / "AD_1").write_bytes("".join(f"{line} {n:06}\r\n" for n in range(60000))
                                .encode("latin-1"))
    argv = [bins / "kitprobe", "BFOLIO.CFG", "show", "AD_1", "0", "0"]
    rows = []
    for figure, env, least in [("ShowFile to a pty, bytes/s", None, 0.9),
                               ("ShowFile to a pty, UTF-8 caller, bytes/s",
                                {"BFOLIO_CHARSET": "utf-8"}, 0.8)]:
        sample = door / "shown.bytes"
        caller.capture(argv, door, sample, env=env)
        pair = paired(repetitions, lambda: caller.time_to_exit(argv, door, env=env),
                      lambda: caller.time_to_exit(caller.raw(["cat", sample]), door))
        rows.append(throughput_row(figure, sample.stat().st_size, pair, "raw cat", least))
    sample = door / "sent.bytes"
    sample.write_bytes(caller.over_socket(argv, door)[1])
    pair = paired(repetitions, lambda: caller.over_socket(argv, door)[0],
                  lambda: caller.over_socket(["cat", sample], door, as_output=True)[0])
    rows.append(throughput_row("ShowFile to a socket line, bytes/s", sample.stat().st_size,
                               pair, "cat into a socket", 0.5))
    return rows


def key_latency_rows(bins, work):
    """A key at the kit's single-key wait to its answer, against a raw echo."""
    progress("key latency")
    door = work / "keys"
    door.mkdir(exist_ok=True)
    kit = caller.key_latency([bins / "kitprobe", "BFOLIO.CFG", "waitkey"], door,
                             lambda k: f"key {ord(k)}")
    echo = caller.key_latency(caller.raw(["cat"]), door, lambda k: k)
    return [above_row("key to answer at a single-key wait (raw echo)", kit, echo, 0.001)]


def handoff_rows(bins, work, repetitions):
    """The round trip, each paired with three /bin/true starts."""
    progress("handoff")
    if not batrun_runs(bins, work):
        return [Row("hand-off round trip through batrun", "not run", "", "",
                    f"at most +{HANDOFF_BUDGET * 1000:.0f} ms", False)], None
    door = lists.door_dir(work / "handoff", 30000)
    peaks = []
    def once():
        took, peak = caller.round_trip(bins, door)
        peaks.append(peak)
        return took
    pair = paired(repetitions, once, lambda: sum(true_start(work) for _ in range(3)))
    return [paired_above_row("hand-off main -> search -> main (batrun)", pair,
                             HANDOFF_BUDGET)], max(peaks)


def stress_rows(work, seconds):
    """Eight callers at once in one door directory (the stress test's run)."""
    progress("stress")
    import stress_callers  # the end-to-end harness, beside conftest
    run = stress_callers.Run(work / "stress", callers=8, seconds=seconds).go()
    whole = not run.errors() and not run.problems
    if not whole:  # what the table's "nothing lost" row stands for
        print(f"stress: {run.errors()} {run.problems}", file=sys.stderr)
    ops = sum(run.operations().values())
    waits = run.writer_waits
    return [Row(f"stress: 8 callers, {seconds:.0f} s, operations per second",
                f"{ops / run.elapsed:.1f}/s ({ops} in {run.elapsed:.0f} s)", "none", "",
                "nothing lost", whole),
            Row("stress: 99th-percentile wait for the list's exclusive lock",
                ms(stress_callers.percentile(waits, 99)),
                f"median {ms(stress_callers.percentile(waits, 50))}", f"{len(waits)} waits",
                "under the lock's 5 s", bool(waits) and max(waits) < 5.0)]


WEB_ADVERT = (b"\x1b[2J\x1b[1;33;44m" + b"\xdb" * 80 + b"\x1b[0m\r\n"
              + b"\x1b[1;37;41m   A board of the benchmark   \x1b[0m\x1b[5;32m blinks\x1b[0m\r\n" * 20)


def web_rows(bins, work, repetitions):
    """The web site of 30,000 boards (one in ten with an advertisement),
    written into an empty folder and again with nothing changed, against the
    JSON export of the same list."""
    progress("web site")
    door = lists.door_dir(work / "web", 30000)
    with open(door / "List.dat", "r+b") as listed:  # HasAdvert, the record's last field
        for n in range(0, 30000, 10):
            listed.seek(n * lists.RECORD.size + lists.RECORD.size - 2)
            listed.write(b"\x01\x00")
            (door / f"AD_{n + 1}").write_bytes(WEB_ADVERT)
    admin = bins / "bfolio-admin"
    site = work / "web-site"

    def export(*args, fresh=False):
        if fresh:
            shutil.rmtree(site, ignore_errors=True)
        start = time.monotonic()
        subprocess.run([admin, "export", *args], cwd=door, check=True)
        return time.monotonic() - start

    base = median_of(repetitions, lambda: export("--format", "json", "-o", str(work / "web.json")))
    fresh = median_of(repetitions, lambda: export("--format", "html", "-o", str(site), fresh=True))
    again = median_of(repetitions, lambda: export("--format", "html", "-o", str(site)))
    return [ratio_row("web site of 30,000 boards, written afresh", fresh, base,
                      "at most 5x (JSON export)", most=5.0),
            ratio_row("web site of 30,000 boards, nothing changed", again, base,
                      "at most 5x (JSON export)", most=5.0)]


def share_rows(bins, work, repetitions):
    """bfolio-admin share merging 10,000 received boards into an empty
    list, against bfolio-admin import of the same boards."""
    progress("share")
    count = 10000
    packet, csv = work / "share.pkt", work / "share.csv"
    sbl_packet.write_packet(packet, count)
    sbl_packet.write_csv(csv, count)
    admin = bins / "bfolio-admin"

    def fresh(name):
        door = work / name
        shutil.rmtree(door, ignore_errors=True)
        lists.door_dir(door, 0)
        (door / "point").mkdir()
        (door / "tosser").mkdir()
        (door / "BFOLIO.FTN").write_text(sbl_packet.config(door / "point", door / "tosser"))
        return door

    def timed(argv, door):
        start = time.monotonic()
        subprocess.run(argv, cwd=door, check=True, stdout=subprocess.DEVNULL)
        return time.monotonic() - start

    def imported():
        return timed([admin, "import", str(csv)], fresh("import"))

    def merged():
        door = fresh("merge")
        shutil.copy(packet, door / "point" / "00000001.out")
        took = timed([admin, "share"], door)
        assert (door / "List.dat").stat().st_size == count * lists.RECORD.size
        return took

    base = median_of(repetitions, imported)
    value = median_of(repetitions, merged)
    return [ratio_row("share: merge 10,000 received boards", value, base,
                      "at most 2x (import of the same)", most=2.0)]


def contention_rows(bins, work, repetitions):
    """A search on one node while another node deletes, against the same
    search undisturbed, in one door directory of 5,000 boards, round by
    round: the median of the rounds' ratios."""
    progress("search during deletes")
    door = lists.door_dir(work / "contend", 5000)
    (door / "nodes" / "2").mkdir(parents=True)
    lists.set_active(door / "nodes" / "2", "RETURN")
    victims = [f"Board {n}" for n in range(1, 5000, 2)]
    pairs = caller.searches_beside_deletes(bins / "listseek", bins / "bfolio19", door,
                                           "Zq9 nothing like it", repetitions, 3, victims)
    alone = statistics.median(a for a, _ in pairs)
    busy = statistics.median(b for _, b in pairs)
    ratio = statistics.median(b / a for a, b in pairs)
    return [Row("search of 5,000 boards while another node deletes", ms(busy), ms(alone),
                f"{ratio:.2f}x", "at most 2x (undisturbed)", ratio <= 2.0)]


def memory_row(program, peak_kib):
    if peak_kib is None:
        return Row(f"peak memory: {program}", "not run", "", "", "at most 8 MiB", False)
    return Row(f"peak memory: {program}", f"{peak_kib / 1024:.1f} MiB", "none", "",
               "at most 8 MiB", peak_kib <= 8 * 1024)


# The table ----------------------------------------------------------------


def print_table(rows):
    head = ["figure", "measured", "baseline", "result", "budget", "holds"]
    body = [r.cells + ["yes" if r.ok else "MISSED"] for r in rows]
    widths = [max(len(str(line[i])) for line in [head] + body) for i in range(len(head))]
    def show(line):
        print("| " + " | ".join(str(c).ljust(w) for c, w in zip(line, widths)) + " |")
    show(head)
    print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
    for line in body:
        show(line)
    missed = [r.cells[0] for r in rows if not r.ok]
    print()
    print("Budgets missed: " + ("; ".join(missed) if missed else "none"))
    return not missed


def chosen_groups():
    """The groups named by --only GROUP[,GROUP...], or every group."""
    for n, arg in enumerate(sys.argv):
        if arg == "--only" and n + 1 < len(sys.argv):
            names = set(sys.argv[n + 1].split(","))
            unknown = names - set(GROUPS)
            if unknown:
                sys.exit(f"bench: no group {', '.join(sorted(unknown))}; "
                         f"groups are {', '.join(GROUPS)}")
            return names
        if arg.startswith("--only="):
            sys.argv[n:n + 1] = ["--only", arg[len("--only="):]]
            return chosen_groups()
    return set(GROUPS)


class Run:
    """One run's settings and the peaks its groups leave for the memory rows."""

    def __init__(self, build, quick):
        self.build, self.bins = build, build / "bin"
        self.quick = quick
        self.repetitions = 3 if quick else 7
        self.work = pathlib.Path(tempfile.mkdtemp(prefix="bf_bench_"))
        self.peaks = {}

    def peaked(self, program, pair):
        rows, self.peaks[program] = pair
        return rows


GROUPS = {
    "inprocess": lambda r: in_process_rows(r.build, r.repetitions),
    "search": lambda r: r.peaked("listseek", search_rows(r.bins, r.work, r.repetitions)),
    "start": lambda r: start_rows(r.bins, r.work, r.repetitions * 3),
    "handoff": lambda r: r.peaked("batrun", handoff_rows(r.bins, r.work, r.repetitions)),
    "idle": lambda r: r.peaked("bfolio19", main_rows(r.bins, r.work, r.repetitions)),
    "printline": lambda r: print_line_rows(r.bins, r.work, r.repetitions),
    "showfile": lambda r: show_file_rows(r.bins, r.work, r.repetitions),
    "keys": lambda r: key_latency_rows(r.bins, r.work),
    "memory": lambda r: [memory_row("bfolio19", r.peaks.get("bfolio19")),
                         memory_row("listseek (200,000 boards)", r.peaks.get("listseek")),
                         memory_row("listedit", edit_peak(r.bins, r.work)),
                         memory_row("batrun", r.peaks.get("batrun"))],
    "contention": lambda r: contention_rows(r.bins, r.work, r.repetitions),
    "web": lambda r: web_rows(r.bins, r.work, r.repetitions),
    "share": lambda r: share_rows(r.bins, r.work, r.repetitions),
    "stress": lambda r: stress_rows(r.work, 20.0 if r.quick else 60.0),
    "admin": lambda r: admin_bench.admin_rows(r.bins, r.work, r.repetitions),
}


def main():
    chosen = chosen_groups()
    run = Run(pathlib.Path(sys.argv[1]).resolve(), "--quick" in sys.argv)
    rows = []
    try:
        for name, group in GROUPS.items():
            if name in chosen:
                rows += group(run)
    finally:
        shutil.rmtree(run.work, ignore_errors=True)
    print_table(rows)


if __name__ == "__main__":
    main()
