"""docs/install.md as the tests read it: each host's section, its entries
and command lines exactly as written, and each host's expansion of them.
/opt/bfolio in a recipe is the test's door directory."""

import re

from conftest import REPO

GUIDE = REPO / "docs" / "install.md"
# Synchronet keeps this many characters of a command line (LEN_CMD); every
# shipped line stays below it.
LONGEST_LINE = 99


def section(title):
    text = GUIDE.read_text()
    start = text.index(f"## {title}\n")
    end = re.compile(r"^## ", re.M).search(text, start + 4)
    return text[start:end.start() if end else len(text)]


def synchronet_entries():
    """Each settings table of the Synchronet section, as {setting: value}."""
    entries = []
    for table in re.findall(r"\| setting \| value \|\n\|---\|---\|\n((?:\|.*\|\n)+)",
                            section("Synchronet")):
        rows = re.findall(r"^\| (.+?) \| (.+?) \|$", table, re.M)
        entries.append({k: v.strip("`") for k, v in rows})
    return entries


def synchronet_utf8_line():
    return re.search(r"line `([^`]*BFOLIO_CHARSET=utf-8[^`]*)`", section("Synchronet")).group(1)


def mystic_data():
    """The data of Mystic's DG command and of its D3 (socket) command."""
    text = section("Mystic")
    return [re.search(r"```text\n(.*)\n```", text).group(1),
            re.search(r"the data\n`([^`]+)`", text).group(1)]


def sh_lines():
    """The command lines of the other hosts' and the modem's recipes."""
    return [line for title in ("Other hosts", "A modem on a serial line")
            for line in re.findall(r"```sh\n(cd .*)\n```", section(title))]


def command_lines():
    """Every command line a host is given to store, as written."""
    return ([e["Command Line"] for e in synchronet_entries()] + [synchronet_utf8_line()]
            + mystic_data() + sh_lines())


def enigma_args():
    """The abracadabra module's args in the ENiGMA½ menu, in order."""
    menu = re.search(r"```hjson\n(.*?)```", section("ENiGMA½"), re.S).group(1)
    args = re.search(r"args: \[\n(.*?)\n\s*\]", menu, re.S).group(1)
    return re.findall(r'"([^"]*)"', args)


def synchronet_argv(line, door, node, drop_file, socket_fd=None):
    """cmdstr()'s expansion of a command line: %# the node number, %f the
    drop file's path, %h the socket. Without a shell character in it,
    Synchronet splits it at blanks and runs it in the start-up directory."""
    line = line.replace("/opt/bfolio", str(door)).replace("%#", str(node))
    line = line.replace("%f", str(drop_file))
    if socket_fd is not None:
        line = line.replace("%h", str(socket_fd))
    return line.split(" ")


def lf(lines):
    """A host that writes for a native program ends its lines with LF alone."""
    return "".join(f"{line}\n" for line in lines).encode("cp437")


def synchronet_door_sys(node, name, minutes):
    """xtrn_sec.cpp's GAP extended DOOR.SYS (52 lines) for a remote caller
    on a native program, which gets no CR (lfexpand does nothing for it)."""
    return lf(["COM1:", "38400", "8", str(node), "38400", "Y", "Y", "Y", "Y", name,
               "Springfield, IL", "217-555-0101", "217-555-0101", "SECRET", "50", "12",
               "12/20/26", str(minutes * 60), str(minutes), "GR", "24", "N", " " * 26, "0",
               "12/31/27", str(node + 10), "Z", "0", "0", "0", "100", "01/01/80",
               "/sbbs/data/", "/sbbs/exec/", "Sam Sysop", name.title(), "00:00", "Y", "N",
               "Y", "7", "0", "12/20/26", "12:00", "11:00", "0", "0", "0", "0", "", "0", "0"])
