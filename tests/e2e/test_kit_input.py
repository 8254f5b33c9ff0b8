"""The door kit's input as a remote caller meets it: InputLine's caps,
editing and one-key mode, the keyboard time-out, and hanging up."""

import signal

import pytest

from conftest import BIN, Terminal, hang_up, wait_gone


@pytest.mark.parametrize("max_len,keys,answer,echo", [
    ("3", "ABCD\r", "[ABC]", "Answer? ABC"),      # the D is neither shown nor stored
    ("0", "AB\bC\r", "[AC]", "Answer? AC"),       # backspace removes and erases
    ("0", "\b\bX\r", "[X]", "Answer? X"),         # backspace on nothing does nothing
    ("-1", "Z", "[Z]", "Answer? Z"),              # one key, no Enter
    ("-1", "\r", "[]", "Answer?"),                # Enter alone is an empty answer
    ("0", "a@X1F\x1b[2Jb\r", "[a@X1F?[2Jb]", "Answer? a@X1F?[2Jb"),
])
def test_input_line(door_dir, run, max_len, keys, answer, echo):
    term = run("kitprobe", door_dir, "line", max_len)
    term.wait_for("Answer?")
    start = len(term.raw)
    term.send(keys)
    term.wait_for(answer)
    assert term.lines()[0].rstrip() == echo
    assert term.wait_exit() == 0
    if keys.startswith("\b\b"):
        assert b"\b" not in bytes(term.raw[start:])
    assert b"\x1b[2J" not in bytes(term.raw)


def test_get_key_returns_caller_bytes(door_dir, run):
    term = run("kitprobe", door_dir, "keys")
    term.wait_for("Keys:")
    term.send("A\x01q")
    term.wait_for("key 113")
    assert "key 65" in term.text() and "key 1" in term.text()
    assert term.wait_exit() == 0


def test_hanging_up_while_waiting_ends_the_door(door_dir, run):
    term = run("kitprobe", door_dir, "line", "0")
    term.wait_for("Answer?")
    hang_up(term)
    assert wait_gone(term) == 0


@pytest.mark.parametrize("sig", [signal.SIGHUP, signal.SIGTERM])
@pytest.mark.parametrize("where", [[], ["LOCAL"]])
def test_a_hangup_signal_is_a_lost_carrier(door_dir, run, sig, where):
    term = run("kitprobe", door_dir, "keys", *where, remote=not where)
    # The prompt, on the caller's screen or the console, means the door is
    # waiting for a key; a signal before that could beat the handlers.
    term.wait_for("Keys:")
    term.child.kill(sig)
    assert wait_gone(term) == 0


@pytest.mark.parametrize("scene,prompt,key", [
    (["line", "0"], "Answer?", "A"),   # a typed line
    (["waitkey"], "Menu:", "x"),       # a single-key wait (menus, more-prompt)
])
def test_an_idle_keyboard_times_out_after_300_seconds(door_dir, scene, prompt, key):
    argv = ["faketime", "-f", "+0 x100", BIN / "kitprobe", "BFOLIO.CFG", *scene,
            "MINUTES=500"]
    # faketime preloads its library; a sanitizer build must accept that.
    env = {"DOOR_COM1": "stdio", "ASAN_OPTIONS": "verify_asan_link_order=0"}
    term = Terminal(argv, door_dir, env=env)
    try:
        term.wait_for(prompt)
        term.send(key)  # a key restarts the 300 seconds
        term.wait_for("Sorry, but your keyboard time has expired!", timeout=30)
        term.wait_raw(b"\x1b[1;31;40mSorry, but your keyboard time has expired!\x07")
        assert term.wait_exit() == 0
    finally:
        term.close()
