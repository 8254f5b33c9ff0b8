"""bfolio-admin's command line as a shell script uses it: the real binary,
its standard streams, its exit status."""

import os
import pathlib
import re
import shutil
import subprocess

import pytest

from conftest import BIN, board, write_config, write_list

ADMIN = str(BIN / "bfolio-admin")
NO_LIST = "bfolio-admin: There is no list in {dir}: List.dat is missing\n"


def admin(*args, cwd, stdin=b"", stdout=subprocess.PIPE):
    done = subprocess.run([ADMIN, *args], cwd=cwd, input=stdin, stdout=stdout,
                          stderr=subprocess.PIPE, timeout=30)
    out = done.stdout.decode() if done.stdout is not None else ""
    return done.returncode, out, done.stderr.decode()


@pytest.fixture
def listed(tmp_path):
    door = tmp_path / "door"
    door.mkdir()
    write_config(door)
    write_list(door, [board(1, "Starbase BBS", Address=b"starbase.example.net".ljust(40, b"\0")),
                      board(2, "Dial Only")])
    return door


CSV_LINE = b"name,address\r\nPiped In,piped.example.org\r\n"

# (arguments, standard input, status, standard output begins, standard error)
CASES = [
    (["--version"], b"", 0, "bfolio-admin (Boardfolio) 2.1a\n", ""),
    (["export", "--help"], b"", 0, "Usage: bfolio-admin [-d DIR] export [--format FORMAT]", ""),
    (["help", "probe"], b"", 0, "Usage: bfolio-admin [-d DIR] probe", ""),
    (["list", "-d", "{door}"], b"", 0, "    1  Starbase BBS", ""),
    (["--dir={door}", "list"], b"", 0, "    1  Starbase BBS", ""),
    (["export", "--format=csv", "-d{door}", "-o", "-"], b"", 0, "record,name,sysop,", ""),
    (["-d", "{door}", "export", "--", "--format"], b"", 2, "",
     'bfolio-admin: export takes no "--format"\n'),
    (["-d", "{door}", "import", "-"], CSV_LINE, 0, "1 added, 0 skipped\n", ""),
    (["-d", "{door}", "export", "-o", "/dev/null"], b"", 1, "",
     'bfolio-admin: Will not replace "/dev/null": it is not a regular file\n'),
    (["-d", "{door}", "probe", "--parallel", "0"], b"", 2, "",
     'bfolio-admin: --parallel "0" is not a number of connections from 1 to 1024\n'),
    (["frob"], b"", 2, "", 'bfolio-admin: Unknown command "frob"; see bfolio-admin --help\n'),
]


@pytest.mark.parametrize("args,stdin,status,out,err", CASES, ids=[" ".join(c[0]) for c in CASES])
def test_conventions(listed, args, stdin, status, out, err):
    args = [a.replace("{door}", str(listed)) for a in args]
    got = admin(*args, cwd=listed.parent, stdin=stdin)
    assert got[0] == status, got
    assert got[1].startswith(out), got
    assert got[2] == err


def test_every_help_line_fits_80_columns(listed):
    _, top, _ = admin("--help", cwd=listed)
    commands = [line.split()[0] for line in top.split("Commands:\n")[1].split("\n\n")[0]
                .splitlines()]
    assert "probe" in commands and "list" in commands
    for page in [top] + [admin(c, "--help", cwd=listed)[1] for c in commands]:
        for line in page.splitlines():
            assert len(line) <= 80, line


def test_the_manual_and_the_completion_know_every_command_and_option(listed):
    install = pathlib.Path(__file__).resolve().parents[2] / "admin" / "install"
    manual = (install / "bfolio-admin.1").read_text()
    completion = (install / "bfolio-admin.bash").read_text()
    _, top, _ = admin("--help", cwd=listed)
    commands = [line.split()[0] for line in top.split("Commands:\n")[1].split("\n\n")[0]
                .splitlines()]
    for command in commands:
        assert f"\n.BR {command} " in manual or f"\n.B {command}\n" in manual \
            or f"\n.BI {command} " in manual, command
        assert command in completion.split("commands=\"")[1].split("\"")[0].split(), command
        page = admin(command, "--help", cwd=listed)[1]
        for option in re.findall(r"^  (?:-\w, )?\s*(--[\w-]+)", page, re.M):
            assert option.replace("-", "\\-") in manual, (command, option)
            assert option in completion, (command, option)


@pytest.mark.parametrize("command", [["list"], ["export", "--format", "csv"]])
def test_a_failed_write_to_standard_output_exits_1(listed, command):
    with open("/dev/full", "wb") as full:
        status, _, err = admin(*command, cwd=listed, stdout=full)
    assert (status, err) == (1, "bfolio-admin: Cannot write to standard output: "
                                "No space left on device\n")
    reader, writer = os.pipe()
    os.close(reader)
    try:
        status, _, err = admin(*command, cwd=listed, stdout=writer)
    finally:
        os.close(writer)
    assert (status, err) == (1, "bfolio-admin: Cannot write to standard output: Broken pipe\n")


@pytest.mark.parametrize("command", [["list"], ["show", "1"], ["verify"], ["export"], ["probe"]])
def test_reading_commands_never_make_a_list(tmp_path, command):
    status, out, err = admin(*command, cwd=tmp_path)
    assert (status, out, err) == (1, "", NO_LIST.format(dir=tmp_path))
    assert list(tmp_path.iterdir()) == []


def _namespace_runs():
    """Why a network namespace of our own cannot be had here, "" when it can."""
    for argv in (["unshare", "-n", "true"], ["unshare", "-rn", "true"]):
        try:
            if subprocess.run(argv, capture_output=True, timeout=10).returncode == 0:
                return argv[:-1]
        except FileNotFoundError:
            return None
    return None


def test_probe_of_unreachable_boards_stays_on_this_machine(tmp_path):
    unshare = _namespace_runs()
    if not unshare:
        pytest.skip("unshare -n (or -rn) is not permitted here")
    write_list(tmp_path, [
        board(1, "Far Away", Address=b"192.0.2.1:2323".ljust(40, b"\0")),
        board(2, "Far Six", Address=b"[2001:db8::1]".ljust(40, b"\0")),
    ])
    done = subprocess.run([*unshare, ADMIN, "probe", "--format", "tsv", "--timeout", "2"],
                          cwd=tmp_path, capture_output=True, timeout=30)
    assert done.returncode == 1, done
    assert done.stdout.decode().splitlines()[1:] == [
        "1\tFar Away\t192.0.2.1:2323\tfails\tnetwork is unreachable",
        "2\tFar Six\t[2001:db8::1]:23\tfails\tnetwork is unreachable",
    ]


STATE_LINE = ('{"name":"Starbase BBS","creator":"JOHN SMITH","origin":"","digest":"",'
              '"created":"","updated":"","state":"listed","probe":{"last_answered":'
              '"2026-12-20T10:00:00Z","last_failure":"2026-12-22T10:00:00Z",'
              '"failure_reason":"no greeting","attempts":5,"successes":4}}\n')


def test_probe_results_show_and_export(listed):
    (listed / "LIST.STA").write_text(STATE_LINE)
    faketime = shutil.which("faketime")
    if not faketime:
        pytest.skip("faketime is not installed")
    env = dict(os.environ, TZ="UTC", ASAN_OPTIONS="verify_asan_link_order=0")
    show = subprocess.run([faketime, "-f", "@2026-12-23 12:00:00", ADMIN, "show", "1"],
                          cwd=listed, capture_output=True, env=env, timeout=30)
    assert show.returncode == 0, show
    assert "Last answered : 2026-12-20 (3 days ago)\n" in show.stdout.decode()
    assert "Last answered" not in admin("show", "2", cwd=listed)[1]  # no address, no line

    csv = admin("export", "--format", "csv", cwd=listed)[1].splitlines()
    assert csv[0].endswith(",lastanswered,lastfailure,failurereason,attempts,successes")
    assert csv[1].endswith(",2026-12-20T10:00:00Z,2026-12-22T10:00:00Z,no greeting,5,4")
    assert csv[2].endswith(",,,,0,0")
    js = admin("export", "--format", "json", cwd=listed)[1]
    assert ('"lastanswered": "2026-12-20T10:00:00Z", "lastfailure": "2026-12-22T10:00:00Z", '
            '"failurereason": "no greeting", "attempts": 5, "successes": 4}') in js
    assert '"lastanswered": null, "lastfailure": null, "failurereason": "", "attempts": 0' in js
    lst = subprocess.run([ADMIN, "export"], cwd=listed, capture_output=True, env=env).stdout
    assert b"\tPort           =23\r\n\tLastConnected  =Dec 20 2026 10:00:00\r\n" in lst
