"""Door start-up as a host or a sysop sees it: the messages of a start-up
that cannot go on, and the local logon at the console."""

import os
import subprocess

import pytest

from conftest import BIN, doorsys_lines, write_config, write_lines


def start(door_dir, *args):
    return subprocess.run([str(BIN / "bfolio19"), *args], cwd=door_dir,
                          stdin=subprocess.DEVNULL, capture_output=True, timeout=20)


@pytest.mark.parametrize("args, message", [
    ([], "No configuration file given!"),
    (["LOCAL"], "Must still include a configuration file for local mode use!"),
    (["local"], "Must still include a configuration file for local mode use!"),
    (["nope.cfg", "LOCAL"], "Configuration file ( NOPE.CFG ) not found!"),
])
def test_command_line_failures_end_with_their_message(tmp_path, args, message):
    result = start(tmp_path, *args)
    assert result.returncode != 0
    assert result.stderr.decode() == message + "\n"


def test_missing_drop_file(tmp_path):
    write_config(tmp_path, drop_file="GONE.SYS")
    result = start(tmp_path, "bfolio.cfg")  # the configuration file's name in any case
    assert result.returncode != 0
    assert result.stderr.decode() == f"Could not find ( {tmp_path}/GONE.SYS )!\n"


@pytest.mark.parametrize("rate, args, message", [
    (28800, [], "Error -2 opening comm port"),  # no rate of the driver
    (38400, ["IRQ=16", "ADDR=&H3F8"], "Not able to set new IRQ and Address"),
])
def test_line_failures(door_dir, run, rate, args, message):
    write_lines(door_dir / "DOOR.SYS", doorsys_lines(rate=rate))
    term = run("bfolio19", door_dir, *args)  # the caller on the program's own stdio
    term.wait_for(message)
    assert term.wait_exit() != 0


def test_local_logon_at_the_console(door_dir, run):
    term = run("bfolio19", door_dir, "LOCAL", remote=False)
    term.wait_for("Please enter your full complete name")
    assert term.lines()[13].startswith("Please enter your full complete name")
    term.enter("jane q public")
    term.wait_for("Do you want ANSI graphics (Y/N)")
    assert term.lines()[9].startswith("Do you want ANSI graphics (Y/N)")
    assert "jane q public" in term.lines()[13]
    term.enter("y")
    # The door goes on with the caller known; no drop file is touched.
    before = (door_dir / "DOOR.SYS").read_bytes()
    term.settle()
    assert "Please enter" not in term.text()
    term.close()
    assert (door_dir / "DOOR.SYS").read_bytes() == before


def test_locked_rate_opens_the_line_whatever_the_drop_file_says(door_dir, run):
    write_lines(door_dir / "DOOR.SYS", doorsys_lines(rate=28800))
    term = run("bfolio19", door_dir, "LOCKED:38400")
    term.settle()
    assert "opening comm port" not in term.text()
    assert term.child.isalive()


@pytest.mark.parametrize("program, env, message", [
    ("bfolio19", {"BFOLIO_NODE": "0"}, "BFOLIO_NODE ( 0 ) is not a node number from 1 to 999!"),
    ("listseek", {"BFOLIO_NODE": "12a"},
     "BFOLIO_NODE ( 12a ) is not a node number from 1 to 999!"),
    ("batrun", {"BFOLIO_NODE": "1000"},
     "BFOLIO_NODE ( 1000 ) is not a node number from 1 to 999!"),
    ("listedit", {"BFOLIO_DROPFILE": ""}, "BFOLIO_DROPFILE is set but names no drop file!"),
])
def test_bad_node_or_drop_file_from_the_host(door_dir, program, env, message):
    args = ["BFOLIO.BAT"] if program == "batrun" else ["BFOLIO.CFG"]
    result = subprocess.run([str(BIN / program), *args], cwd=door_dir, stdin=subprocess.DEVNULL,
                            capture_output=True, timeout=20, env={**os.environ, **env})
    assert result.returncode != 0
    assert result.stderr.decode() == message + "\n"
    assert not (door_dir / "nodes").exists()


def dorinfo_first_name_twice(door_dir):
    write_config(door_dir, drop_file="DORINFO1.DEF")
    write_lines(door_dir / "DORINFO1.DEF",
                ["Demo BBS", "SAM", "SYSOP", "COM1", "38400 BAUD,N,8,1", "0", "JOHN", "JOHN",
                 "Springfield, IL", "1", "100", "60"])
    return f"Warning: {door_dir}/DORINFO1.DEF names the caller JOHN JOHN, the first name twice"


def test_dorinfo_first_name_twice_is_warned_of_in_the_log(door_dir):
    warning = dorinfo_first_name_twice(door_dir)
    main, line = os.openpty()  # the caller's line; standard error is the host's log
    door = subprocess.Popen([str(BIN / "bfolio19"), "BFOLIO.CFG"], cwd=door_dir, stdin=line,
                            stdout=line, stderr=subprocess.PIPE, env={**os.environ,
                                                                      "DOOR_COM1": "stdio"})
    try:
        assert door.stderr.readline().decode().startswith(warning)
    finally:
        door.kill()
        door.wait()
        os.close(main)
        os.close(line)


def test_dorinfo_warning_never_reaches_a_caller_on_standard_error(door_dir, run):
    dorinfo_first_name_twice(door_dir)
    term = run("bfolio19", door_dir)  # a host's pty: stdout and stderr alike
    term.wait_for("Press [ANY KEY] to continue:")
    assert b"Warning" not in term.raw  # not even before the first screen cleared it
