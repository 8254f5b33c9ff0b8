"""A headless Chromium for the web site's tests and pictures.

Debian's chromium and chromium-driver, through python3-selenium. Start one
with `start_browser(profile_dir)`; `why_no_browser()` says why none can be
started here ("" when one can).
"""

import os
import shutil

FLAGS = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--hide-scrollbars"]

# The cells of every screen on a page, read back from the DOM: per screen a
# list of rows, per row [glyph, foreground, background, blink] per cell.
READ_SCREENS = """
return Array.from(document.querySelectorAll('pre.screen')).map(function (pre) {
  var rows = [[]];
  pre.childNodes.forEach(function (node) {
    var cls = node.nodeType === 1 ? node.className : '';
    var fg = /\\bf(\\d+)\\b/.exec(cls), bg = /\\bb(\\d+)\\b/.exec(cls);
    Array.from(node.textContent).forEach(function (ch) {
      if (ch === '\\n') { rows.push([]); return; }
      rows[rows.length - 1].push([ch, fg ? +fg[1] : 7, bg ? +bg[1] : 0, /\\bk\\b/.test(cls)]);
    });
  });
  if (rows[rows.length - 1].length === 0) rows.pop();
  return rows;
});
"""


def why_no_browser():
    if os.environ.get("BF_SANITIZE") == "ON":
        return "the browser tests run in the plain build only"
    for program in ("chromium", "chromedriver"):
        if shutil.which(program) is None:
            return f"{program} is missing (Debian packages chromium, chromium-driver)"
    try:
        import selenium  # noqa: F401
    except ImportError:
        return "python3-selenium is missing"
    return ""


def start_browser(profile_dir, width=1000, height=1200):
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium")
    for flag in FLAGS + [f"--user-data-dir={profile_dir}", f"--window-size={width},{height}"]:
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses root otherwise
    options.set_capability("goog:loggingPrefs", {"performance": "ALL"})
    return webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)


# Chromium's own pages (its new tab page), whose requests are not ours.
BROWSER_OWN = ("chrome:", "chrome-extension:", "devtools:", "about:")


def requests_made(driver):
    """Every URL the pages asked for since the last call, the browser's own
    pages aside."""
    import json
    urls = []
    for entry in driver.get_log("performance"):
        message = json.loads(entry["message"])["message"]
        if message["method"] == "Network.requestWillBeSent":
            params = message["params"]
            if not params.get("documentURL", "").startswith(BROWSER_OWN):
                urls.append(params["request"]["url"])
    return urls
