"""batrun as the host runs it: a hang-up reaching batrun while a program
runs goes on to that program, and the batch file carries on after it."""

import signal
import subprocess
import time

from conftest import BIN, write_lines


def test_hangup_is_passed_to_the_program_and_the_file_goes_on(tmp_path):
    prog = tmp_path / "WAITER.EXE"
    prog.write_text("#!/bin/sh\ntrap 'echo got $1 >> log; exit 3' HUP TERM\n"
                    "touch started\nwhile :; do sleep 0.05; done\n")
    prog.chmod(0o755)
    write_lines(tmp_path / "RUN.BAT", ["WAITER.EXE hup", "WAITER.EXE term",
                                      "if errorlevel 3 echo after"])
    runner = subprocess.Popen([BIN / "batrun", "RUN.BAT"], cwd=tmp_path, stdout=subprocess.PIPE)
    for sig in (signal.SIGHUP, signal.SIGTERM):
        deadline = time.monotonic() + 10
        while not (tmp_path / "started").exists() and time.monotonic() < deadline:
            time.sleep(0.02)
        (tmp_path / "started").unlink()
        runner.send_signal(sig)
    out, _ = runner.communicate(timeout=10)
    assert (tmp_path / "log").read_text() == "got hup\ngot term\n"
    assert out == b"after\r\n"
    assert runner.returncode == 3
