"""The door kit's output as a remote caller sees it: colour codes, macros,
centring, caller-typed text, and ShowFile's paging and stop keys."""

import pytest

MORE = "More [Y]es, [N]o, [C]ontinous?"


def numbered_file(path, count=60):
    path.write_bytes(b"".join(b"Line %02d\r\n" % n for n in range(1, count + 1)))


def test_colour_codes_and_macros_reach_an_ansi_caller(door_dir, run):
    term = run("kitprobe", door_dir, "colours")
    assert term.wait_exit() == 0
    raw = bytes(term.raw)
    assert b"\x1b[1;37;44mBright on blue\x1b[0;37;40m grey" in raw
    lines = term.lines()
    row = next(i for i, l in enumerate(lines) if l.startswith("Bright on blue"))
    cell = term.screen.buffer[row][0]
    assert (cell.fg, cell.bg, cell.bold) == ("white", "blue", True)
    assert "Hi JOHN SMITH! mailhome ac" in term.text()
    # Centring: INT((80 - 7) / 2) = 36, less the cursor column 1: 35 blanks.
    assert " " * 35 + "Centred" in [l.rstrip() for l in lines]
    # Typed text shows its codes as typed and never sends its controls.
    assert "typed: @X1F?[2J@USER@" in term.text()
    assert raw.count(b"\x1b[2J") == 1  # the probe's one clear screen, not the typed one


def test_a_plain_text_caller_gets_no_sequences(door_dir, run):
    term = run("kitprobe", door_dir, "colours", "PLAIN")
    assert term.wait_exit() == 0
    assert b"\x1b" not in bytes(term.raw)
    assert "Bright on blue grey" in term.text()


@pytest.mark.parametrize("answer,shown,prompts", [
    ("c", 60, 1),      # continuous: the rest without prompts
    ("n", 24, 1),      # no: stops at once
    ("y", 48, 2),      # yes: the next page, then the next prompt
])
def test_a_sixty_line_file_pauses_every_24_lines(door_dir, run, answer, shown, prompts):
    numbered_file(door_dir / "SIXTY.TXT")
    term = run("kitprobe", door_dir, "show", "SIXTY.TXT", "1", "0")
    term.wait_for(MORE)
    assert "Line 24" in term.text() and "Line 25" not in term.text()
    term.send(answer)
    if prompts == 2:
        term.wait_for("Line 48").wait_for(MORE)
        term.send("n")
    term.wait_for("Shown.")
    assert term.wait_exit() == 0
    raw = bytes(term.raw)
    assert raw.count(b"Line ") == shown
    assert raw.count(b"ontinous?") == prompts
    assert MORE not in term.text()  # the answered prompt is erased


@pytest.mark.parametrize("stop", [" ", "\x0b", "\x18"])
def test_a_stop_key_ends_the_display_after_the_current_line(door_dir, run, stop):
    numbered_file(door_dir / "SIXTY.TXT")
    term = run("kitprobe", door_dir, "show", "SIXTY.TXT", "1", "0")
    term.wait_for(MORE)
    term.send("y" + stop)  # the answer, then the stop key waiting for the next line
    term.wait_for("Shown.")
    assert term.wait_exit() == 0
    raw = bytes(term.raw)
    assert b"Line 25" in raw and b"Line 26" not in raw


def test_a_missing_file_is_reported_then_the_any_key_prompt(door_dir, run):
    term = run("kitprobe", door_dir, "show", "NOSUCH.TXT", "1", "1")
    term.wait_for("File not found - Please report to sysop!")
    term.wait_for("Press [ANY KEY] to continue:")
    assert b"\x07" in bytes(term.raw)
    term.send("x")
    term.wait_for("Shown.")
    assert "Press [ANY KEY]" not in term.text()
    assert term.wait_exit() == 0


def test_file_names_match_without_regard_to_case(door_dir, run):
    (door_dir / "ad_7").write_bytes(b"@X1FAdvert@X07 for @USER@\r\n\x1aSAUCE00 record")
    term = run("kitprobe", door_dir, "show", "AD_7", "0", "0")
    term.wait_for("Shown.")
    assert "Advert for JOHN SMITH" in term.text()
    assert b"\x1b[1;37;44mAdvert" in bytes(term.raw)
    assert b"SAUCE" not in bytes(term.raw)  # the text ends at Ctrl-Z


@pytest.mark.parametrize("extra,shown", [
    (["1"], "graphics form"),           # NAME + "G" exists and the caller has ANSI
    (["0"], "plain form"),              # lookup off
    (["1", "PLAIN"], "plain form"),     # a plain-text caller
])
def test_the_graphics_form_of_a_file(door_dir, run, extra, shown):
    (door_dir / "MENU").write_bytes(b"plain form\r\n")
    (door_dir / "menug").write_bytes(b"graphics form\r\n")
    term = run("kitprobe", door_dir, "show", "MENU", "0", "0", *extra)
    term.wait_for("Shown.")
    assert shown in term.text()
