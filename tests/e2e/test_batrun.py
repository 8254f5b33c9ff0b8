"""batrun as the host runs it: a hang-up reaching batrun while a program
runs goes on to that program, and then nothing more starts; a program that
will not end is killed, so that the host has its line back within 2 s."""

import os
import signal
import socket
import subprocess
import time

import pytest

from conftest import BIN, write_lines

# A program that notes the signal, then ends at once or lingers.
PROGRAM = ("#!/bin/sh\ntrap 'echo got $1 >> log; {after}' HUP TERM\n"
           "touch started\nwhile :; do sleep 0.05; done\n")


@pytest.mark.parametrize("sig", [signal.SIGHUP, signal.SIGTERM])
@pytest.mark.parametrize("after", ["exit 3", ":"], ids=["ends", "lingers"])
def test_a_hangup_is_passed_on_and_ends_the_chain(tmp_path, sig, after):
    prog = tmp_path / "WAITER.EXE"
    prog.write_text(PROGRAM.format(after=after))
    prog.chmod(0o755)
    write_lines(tmp_path / "RUN.BAT", ["WAITER.EXE hup", "echo after", "WAITER.EXE again"])
    runner = subprocess.Popen([BIN / "batrun", "RUN.BAT"], cwd=tmp_path, stdout=subprocess.PIPE)
    deadline = time.monotonic() + 10
    while not (tmp_path / "started").exists() and time.monotonic() < deadline:
        time.sleep(0.02)
    time.sleep(0.1)  # the trap is set once the loop runs
    signalled = time.monotonic()
    runner.send_signal(sig)
    out, _ = runner.communicate(timeout=10)
    assert time.monotonic() - signalled < 2.0
    assert (tmp_path / "log").read_text() == "got hup\n"
    assert out == b""


def test_the_first_program_of_a_call_is_told_so(tmp_path):
    prog = tmp_path / "SHOW.EXE"
    prog.write_text('#!/bin/sh\necho "$1 $BFOLIO_CHAIN" >> log\n')
    prog.chmod(0o755)
    write_lines(tmp_path / "RUN.BAT", ["echo off", "SHOW.EXE one", "SHOW.EXE two"])
    subprocess.run([BIN / "batrun", "RUN.BAT"], cwd=tmp_path, check=True, timeout=10,
                   stdout=subprocess.DEVNULL)
    assert (tmp_path / "log").read_text() == "one first\ntwo next\n"


def test_help_and_version_on_every_program(tmp_path):
    for program in ("bfolio19", "listedit", "listseek", "batrun"):
        for word, start in (("--help", f"usage: {program} "), ("--version", f"{program} ")):
            done = subprocess.run([BIN / program, word], cwd=tmp_path, capture_output=True,
                                  timeout=10)
            assert done.returncode == 0, (program, word)
            assert done.stdout.decode().startswith(start), (program, word, done.stdout)
        assert list(tmp_path.iterdir()) == [], program  # nothing touched


@pytest.mark.parametrize("named", [False, True], ids=["stdio", "DOOR_COM1=fd:N"])
def test_a_line_that_hangs_up_ends_the_chain_without_a_signal(tmp_path, named):
    """The host closes the caller's socket but signals nobody: what runs
    ends by itself, and batrun starts nothing more."""
    write_lines(tmp_path / "RUN.BAT", ["echo off", "sh -c 'touch started; sleep 0.3; touch first'",
                                       "touch second"])
    line, door_end = socket.socketpair()
    fd = door_end.fileno()
    if named:
        how = dict(stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, pass_fds=(fd,),
                   env={**os.environ, "DOOR_COM1": f"fd:{fd}"})
    else:
        how = dict(stdin=door_end, stdout=door_end)
    runner = subprocess.Popen([BIN / "batrun", "RUN.BAT"], cwd=tmp_path, **how)
    door_end.close()
    deadline = time.monotonic() + 10
    while not (tmp_path / "started").exists() and time.monotonic() < deadline:
        time.sleep(0.02)
    line.close()
    assert runner.wait(timeout=10) == 0
    assert (tmp_path / "first").exists()
    assert not (tmp_path / "second").exists()
