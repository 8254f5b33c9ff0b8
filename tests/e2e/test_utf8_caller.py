"""A caller whose terminal speaks UTF-8 (BFOLIO_CHARSET=utf-8), rendered by
pyte in UTF-8, sees cell by cell what a code-page-437 caller sees; what he
types comes back as code page 437, and what has no such form never
reaches the door's answers."""

from conftest import board
from door_helpers import MAIN_MENU, WAIT, install_door, press, sample_boards, start_door

ZURICH = "Z\u00fcrich \u2550 BBS"  # ü and ═: two bytes of code page 437


# An advertisement in code page 437: shading, blocks, a double frame, and
# a colour sequence between them.
ADVERT = (b"\x1b[1;33m\xb0\xb1\xb2\xdb WELCOME \xdb\xb2\xb1\xb0\x1b[0m\r\n"
          b"\xc9\xcd\xcd\xbb Gr\x81\xe1e \x9b\r\n")


def boards():
    return sample_boards() + [board(3, ZURICH, Owner="MARY JONES", Location="Z\u00fcrich",
                                    HasAdvert=1)]


def door_with_advert(door_dir):
    install_door(door_dir, boards=boards())
    (door_dir / "AD_3").write_bytes(ADVERT)
    return door_dir


def cells(term):
    return [[(c.data, c.fg, c.bg, c.bold, c.reverse) for c in
             (term.screen.buffer[y][x] for x in range(term.screen.columns))]
            for y in range(term.screen.lines)]


def screens(door_dir, charset):
    """The title screen and the third board's record screen."""
    env = {"BFOLIO_CHARSET": charset} if charset else {}
    term = start_door(door_dir, env=env)
    term.encoding = "utf-8" if charset else "cp437"
    try:
        term.wait_for(WAIT, timeout=15).settle(0.3)
        title = cells(term)
        press(term, " ", MAIN_MENU)
        press(term, "2", "The Pit")
        press(term, "]", "Starbase BBS")
        press(term, "]", ZURICH).wait_for("View Ansi").settle(0.3)
        record = cells(term)
        term.send("v").wait_for("WELCOME").wait_for(WAIT).settle(0.3)
        advert = cells(term)
        press(term, " ", "View Ansi")
        press(term, "q", MAIN_MENU)
        raw = bytes(term.raw)
        term.send("q")
        assert term.wait_exit(timeout=15) == 0
    finally:
        term.close()
    return title, record, advert, raw


def test_utf8_caller_sees_the_cp437_screens(tmp_path_factory):
    cp437 = screens(door_with_advert(tmp_path_factory.mktemp("cp437")), None)
    utf8 = screens(door_with_advert(tmp_path_factory.mktemp("utf8")), "utf-8")
    shown = ["".join(c[0] for row in screen for c in row) for screen in cp437[:3]]
    assert "\u2588" in shown[0] and "\u2550" in shown[1] and "\u00fc" in shown[1]
    assert "\u2592\u2593\u2588" in shown[2] and "\u2554\u2550" in shown[2]
    for got, want in zip(utf8[:3], cp437[:3]):
        assert got == want
    raw = utf8[3]
    text = raw.decode("utf-8")  # every byte is part of a whole character
    assert not any(0x80 <= ord(ch) <= 0x9F for ch in text)  # no C1 control
    assert "\f\x1b[2J\x1b[H" in text


def test_utf8_input_reaches_the_search_as_cp437(tmp_path):
    door_dir = install_door(tmp_path, boards=boards())
    term = start_door(door_dir, env={"BFOLIO_CHARSET": "UTF-8"})
    term.encoding = "utf-8"
    try:
        term.wait_for(WAIT, timeout=15)
        press(term, " ", MAIN_MENU)
        press(term, "3", "Search Menu")
        term.send("a").wait_for("Full or Partial BBS name to search for:")
        mark = len(term.raw)
        # A cut-off character, ü, a euro sign (no code-page-437 form), a stray
        # continuation byte, then "rich".
        term.send(b"\xc3\xc3\xbc\xe2\x82\xac\x80rich")
        term.wait_for("\u00fcrich")
        assert b"\a" in term.raw[mark:]  # the euro sign was refused
        term.enter().wait_for(ZURICH).wait_for("Continue Search")
        term.send("c").wait_for("No more matches found")
        press(term, " ", "Search Menu")
        press(term, "q", MAIN_MENU)
        term.send("q")
        assert term.wait_exit(timeout=15) == 0
    finally:
        term.close()
