"""Eight callers on eight nodes in one door directory for a minute, each
adding, editing, deleting, searching for and browsing his own boards and
uploading advertisements, while the list is checked at random moments and
at the end. A minute of real time: the plain build runs it, the sanitizer
build skips it."""

import os
import shutil

import pytest

from stress_callers import Run

pytestmark = [
    pytest.mark.skipif(os.environ.get("BF_SANITIZE") == "ON",
                       reason="the minute-long stress run is for the plain build only"),
    pytest.mark.skipif(shutil.which("sz") is None, reason="lrzsz is not installed"),
]


def test_eight_callers_for_a_minute_lose_nothing(tmp_path):
    run = Run(tmp_path, callers=8, seconds=float(os.environ.get("BF_STRESS_SECONDS", "60"))).go()
    assert not run.problems, "\n".join(run.problems[:20])
    assert not run.errors(), run.errors()[0]
    done = run.operations()
    for op in ("add", "edit", "delete", "search", "browse", "upload"):
        assert done.get(op, 0) > 0, f"no {op} in the run: {done}"
    for c in run.callers:  # each node's own files, left clean by its quit
        files = {p.name.upper() for p in (run.door / "nodes" / str(c.node)).iterdir()}
        assert not files & {"ACTIVE.DAT", "TEMP.BAT", "TEMP1.BAT", "TEMP.DAT"}, files
