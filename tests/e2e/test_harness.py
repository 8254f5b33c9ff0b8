"""The harness itself: a form feed clears the emulated caller's screen."""

import sys

from conftest import Terminal


def test_terminal_renders_cp437_and_form_feed(tmp_path):
    script = "import sys; sys.stdout.buffer.write(b'old\\x0c\\x1b[1;37;44m\\xdb\\xcdnew\\r\\n')"
    term = Terminal([sys.executable, "-c", script], tmp_path)
    term.wait_for("█═new")
    assert "old" not in term.text()
    assert term.wait_exit() == 0
