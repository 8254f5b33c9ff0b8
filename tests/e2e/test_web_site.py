"""The directory's web site, `bfolio-admin export --format html`, in a real
browser (headless Chromium): the index sorts, a board's advertisement shows
cell for cell what the sysop's console shows for the same screen, and no
board's name, address or screen can run script, open a dialog, move the
page or make a request.
"""

import re
import subprocess

import pytest

from conftest import BIN, board, doorsys_lines, write_config, write_lines, write_list
from web_browser import READ_SCREENS, requests_made, start_browser, why_no_browser

pytestmark = pytest.mark.skipif(bool(why_no_browser()), reason=why_no_browser() or "-")

# A screen with what an advertisement uses: colours bright and dim, blink,
# code page 437 art and control-character glyphs, relative and absolute
# cursor moves, and a cursor save and restore.
ADVERT = (b"\x1b[2J\x1b[1;33;44m\xc9" + b"\xcd" * 30 + b"\xbb\x1b[0m\r\n"
          b"\x1b[1;37;41m The Known Board \x1b[0m \x1b[5;32mblinks\x1b[0m\r\n"
          b"abc\x1b[10Cx\x1b[3Dy\r\n"
          b"\x1b[36m\xb0\xb1\xb2\xdb\x1b[1;35m\xdc\xdf\x1b[0m \x01\x02\x03 caf\x82\r\n"
          b"\x1b[s\x1b[2;60H\x1b[1;32mplaced\x1b[u\x1b[0mafter the save\r\n"
          b"\x1b[7;5H\x1b[44m   \x1b[0m\r\n")

HOSTILE_ADVERT = (b"<script>alert(7)</script>\r\n"
                  b"\x1b]8;;javascript:alert(8)\x1b\\click me\x1b]8;;\x1b\\\r\n"
                  b"<img src=x onerror=alert(9)> \x1b[6n \x1bP<b>\x1b\\\r\n")

HOSTILE = [
    board(2, "<script>alert(1)</script>", Address="javascript:alert(4)",
          Software="\"onmouseover=alert(2) x=\"", Location="<img src=x onerror=",
          BbsSysop="<iframe src=javascript:x>", HasAdvert=1),
    board(3, "\"><a href=//localhost/>x</a>", Address="telnet://bbs.example.net\" x=\"",
          BbsNumber="'onfocus='x", Description1="</pre><script>alert(5)</script>"),
    board(4, "javascript:alert(6)", Address="ssh://bbs.example.net:2222"),
]


@pytest.fixture
def site(tmp_path):
    door = tmp_path / "door"
    door.mkdir()
    write_config(door)
    write_lines(door / "DOOR.SYS", doorsys_lines())
    write_list(door, [board(1, "Known Board", HasAdvert=1, Address="bbs.example.net:2323")]
               + HOSTILE)
    (door / "AD_1").write_bytes(ADVERT)
    (door / "AD_2").write_bytes(HOSTILE_ADVERT)
    subprocess.run([BIN / "bfolio-admin", "export", "--format", "html", "-o", "../site"],
                   cwd=door, check=True)
    return door, tmp_path / "site"


@pytest.fixture
def browser(tmp_path):
    try:
        driver = start_browser(tmp_path / "profile")
    except Exception as e:  # noqa: BLE001 - whatever keeps it from starting
        pytest.skip(f"Chromium cannot start here: {str(e).splitlines()[0]}")
    yield driver
    driver.quit()


# PC colour numbers of the console's colours as pyte names them.
PC = {"black": 0, "blue": 1, "green": 2, "cyan": 3, "red": 4, "magenta": 5, "brown": 6,
      "white": 7, "default": None}


def console_cell(char):
    """Glyph, foreground and background (pyte keeps no blink: see below)."""
    name = char.fg[6:] if char.fg.startswith("bright") else char.fg
    fg = PC.get(name) if PC.get(name) is not None else 7
    if char.bold or char.fg.startswith("bright"):
        fg += 8
    return [char.data or " ", fg, PC.get(char.bg) or 0]


def console_rows(term, count):
    return [[console_cell(term.screen.buffer[r][c]) for c in range(80)] for r in range(count)]


def comparable(row):
    """A row of 80 cells by glyph and colour; a blank's foreground does not show."""
    cells = [c[:3] for c in row] + [[" ", 7, 0]] * (80 - len(row))
    return [[" ", 0, bg] if ch == " " else [ch, fg, bg] for ch, fg, bg in cells]


def test_a_boards_page_shows_its_screens_as_the_console_does(run, site, browser, tmp_path):
    door, out = site
    browser.get((out / "board" / "1.html").as_uri())
    record, advert = browser.execute_script(READ_SCREENS)
    browser.save_screenshot(str(tmp_path / "board.png"))
    assert (tmp_path / "board.png").read_bytes()[:4] == b"\x89PNG"

    write_lines(door / "Active.dat", ["RETURN"])
    term = run("bfolio19", door, "DOORSYS", remote=False)
    term.wait_for("Choose thy Fate").send("2")
    term.wait_for("View Ansi").settle(0.3)
    # The view's command line below the screen may have scrolled its first
    # rows away.
    shown = [comparable(row) for row in console_rows(term, 23)]
    first = next(r for r in range(4) if comparable(record[r]) == shown[0])
    for r in range(first, len(record)):
        assert comparable(record[r]) == shown[r - first], f"record screen row {r + 1}"
    term.send("v").wait_for("The Known Board").settle(0.3)
    shown = console_rows(term, len(advert))
    assert len(advert) == 7
    for r, row in enumerate(advert):
        assert comparable(row) == comparable(shown[r]), f"advertisement row {r + 1}"
    # The console's blink is tested with the console itself (test_console).
    assert advert[1][18:24] == [[ch, 2, 0, True] for ch in "blinks"]
    assert "".join(c[0] for c in advert[3][:14]) == "░▒▓█▄▀ ☺☻♥ caf"
    assert "".join(c[0] for c in advert[1][59:65]) == "placed"


ALLOWED_LINK = re.compile(r"^(board/\d+\.html|\.\./index\.html|syncterm\.lst|boards\.csv|"
                          r"boards\.json|(telnet|ssh|rlogin)://[A-Za-z0-9.:\[\]-]+)$")

# Everything on the page a hostile field could have added.
PAGE_FACTS = """
var facts = {scripts: [], links: [], handlers: [], frames: 0, images: 0};
document.querySelectorAll('script').forEach(function (s) { facts.scripts.push(s.src); });
document.querySelectorAll('a').forEach(function (a) { facts.links.push(a.getAttribute('href')); });
document.querySelectorAll('*').forEach(function (e) {
  Array.from(e.attributes).forEach(function (at) {
    if (/^on/i.test(at.name)) facts.handlers.push(e.tagName + ' ' + at.name);
  });
});
facts.frames = document.querySelectorAll('iframe, object, embed, img').length;
return facts;
"""


def test_hostile_boards_add_nothing_to_the_pages(site, browser):
    from selenium.common.exceptions import NoAlertPresentException
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By

    _, out = site
    for page in ["index.html", "board/2.html", "board/3.html", "board/4.html"]:
        url = (out / page).as_uri()
        browser.get(url)
        for element in browser.find_elements(By.CSS_SELECTOR, "td, h1, p, section"):
            ActionChains(browser).move_to_element(element).perform()
        with pytest.raises(NoAlertPresentException):
            browser.switch_to.alert.text
        assert browser.current_url == url
        facts = browser.execute_script(PAGE_FACTS)
        assert facts["handlers"] == [] and facts["frames"] == 0, page
        assert facts["scripts"] == ([(out / "sort.js").as_uri()] if page == "index.html" else [])
        for href in facts["links"]:
            assert ALLOWED_LINK.match(href), f"{page}: {href}"
        for request in requests_made(browser):
            assert request.startswith(out.as_uri() + "/"), f"{page} asked for {request}"
        if page == "board/2.html":  # the hostile screen is there, as text
            text = browser.execute_script("return document.body.innerText")
            assert "<script>alert(7)</script>" in text and "click me" in text
    browser.get((out / "index.html").as_uri())
    links = browser.execute_script(PAGE_FACTS)["links"]
    assert "telnet://bbs.example.net:2323" in links and "ssh://bbs.example.net:2222" in links
    assert not any("javascript" in link or "localhost" in link for link in links)
    names = [e.text for e in browser.find_elements(By.CSS_SELECTOR, "tbody td:first-child")]
    assert "<script>alert(1)</script>" in names and "javascript:alert(6)" in names


def test_the_index_sorts_by_a_column_and_reads_whole_without_script(site, browser, tmp_path):
    from selenium.webdriver.common.by import By

    _, out = site
    browser.get((out / "index.html").as_uri())
    browser.save_screenshot(str(tmp_path / "index.png"))

    def names():
        return [e.text for e in browser.find_elements(By.CSS_SELECTOR, "tbody td:first-child")]

    listed = names()
    assert listed[0] == "Known Board" and len(listed) == 4
    heading = browser.find_element(By.CSS_SELECTOR, "th:first-child button")
    heading.click()
    assert names() == sorted(listed, key=str.casefold)
    assert browser.find_element(By.CSS_SELECTOR, "th:first-child").get_attribute(
        "aria-sort") == "ascending"
    heading.click()
    assert names() == sorted(listed, key=str.casefold, reverse=True)
    # Without script the table is all there, in the list's order.
    html = (out / "index.html").read_text()
    assert html.count("<tr><td><a href=\"board/") == 4
    assert html.index("Known Board") < html.index("&lt;script&gt;alert(1)")
