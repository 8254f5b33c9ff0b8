"""The shipped door directory: BFOLIO.BAT under batrun, and the upload batch
files receiving a caller's file over each kind of line with lrzsz."""

import os
import pty
import shutil
import socket
import stat
import select
import subprocess
import threading
import tty

import pytest

from conftest import BIN, DOORDIR, Terminal, doorsys_lines, write_config, write_lines

ADVERT = b"\x1b[1;36mThe Pit\x1b[0m\r\n" * 40
SENDERS = {"X": ["sx", "-q"], "Y": ["sb", "-q"], "Z": ["sz", "-q"]}

pytestmark = pytest.mark.skipif(shutil.which("rz") is None, reason="lrzsz is not installed")


@pytest.fixture
def shipped(tmp_path):
    door = tmp_path / "door"
    shutil.copytree(DOORDIR, door)
    write_config(door, drop_file="DOOR.SYS")
    write_lines(door / "DOOR.SYS", doorsys_lines(port="COM2:"))
    return door


def temp_dat(door, name):
    write_lines(door / "Temp.dat", [" 12 ", " 1 ", " 0 ", name])
    write_lines(door / "Temp.bat", ["echo back in Temp.bat"])


def upload(door, protocol, line_env, caller_fd, pass_fds=(), sent=None):
    """Runs the protocol's upload batch file under batrun while the caller
    sends `sent` from the other end of the line; returns the batch output."""
    sender = None
    if sent is not None:
        sender = subprocess.Popen(SENDERS[protocol] + [str(sent)], cwd=sent.parent,
                                  stdin=caller_fd, stdout=caller_fd, stderr=subprocess.DEVNULL)
    env = dict(os.environ, **line_env)
    env.pop("BFOLIO_LINE", None)
    out = subprocess.run([BIN / "batrun", f"{protocol}u_modem.bat"], cwd=door, env=env,
                         pass_fds=pass_fds, stdin=subprocess.DEVNULL, capture_output=True,
                         timeout=60)
    if sender is not None:
        # The file is in; the sender's own farewell may still be retrying.
        try:
            sender.wait(timeout=5)
        except subprocess.TimeoutExpired:
            sender.kill()
            sender.wait()
    return out


def socket_line():
    door_end, caller_end = socket.socketpair()
    return door_end, caller_end


class Relay:
    """Carries bytes between a pty master and the caller's socket, so that the
    caller's lrzsz never sets the terminal modes of the door's tty."""

    def __init__(self, master, caller):
        self.master, self.caller, self.stop = master, caller, False
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        while not self.stop:
            ready, _, _ = select.select([self.master, self.caller], [], [], 0.05)
            try:
                if self.master in ready:
                    self.caller.sendall(os.read(self.master, 65536))
                if self.caller in ready:
                    os.write(self.master, self.caller.recv(65536))
            except OSError:
                return

    def close(self):
        self.stop = True
        self.thread.join()


@pytest.mark.parametrize("protocol", ["X", "Y", "Z"])
@pytest.mark.parametrize("kind", ["fd", "tty"])
def test_upload_reaches_the_caller_on_every_line(shipped, tmp_path, protocol, kind):
    sent = tmp_path / "caller" / "whatever.ans"
    sent.parent.mkdir()
    sent.write_bytes(ADVERT)
    temp_dat(shipped, "MYAD.ANS")
    if kind == "fd":
        door_end, caller_end = socket_line()
        fd = door_end.fileno()
        out = upload(shipped, protocol, {"DOOR_COM2": f"fd:{fd}"}, caller_end.fileno(),
                     pass_fds=(fd,), sent=sent)
        door_end.close()
        caller_end.close()
    else:
        master, slave = pty.openpty()
        tty.setraw(master)
        path = os.ttyname(slave)  # held open, as the host holds the caller's tty
        relay_end, caller_end = socket_line()
        relay = Relay(master, relay_end)
        out = upload(shipped, protocol, {"DOOR_COM2": path}, caller_end.fileno(), sent=sent)
        relay.close()
        os.close(slave)
        os.close(master)
    # The file waits in the upload inbox, alone, for listedit to install it.
    assert [p.name for p in (shipped / ".upload").iterdir()] == ["MYAD.ANS"]
    got = (shipped / ".upload" / "MYAD.ANS").read_bytes()
    if protocol == "X":  # Xmodem pads the last block with Ctrl-Z
        got = got.rstrip(b"\x1a")
    assert got == ADVERT
    assert out.stdout == b"back in Temp.bat\r\n"
    assert not (shipped / "MYAD.ANS").exists()


@pytest.mark.parametrize("protocol", ["X", "Y", "Z"])
def test_an_upload_is_capped_while_it_runs_and_the_rest_removed(shipped, tmp_path, protocol):
    sent = tmp_path / "caller" / "huge.ans"
    sent.parent.mkdir()
    sent.write_bytes(ADVERT * 1000)  # 440 KiB: far past what an advertisement may hold
    temp_dat(shipped, "MYAD.ANS")
    door_end, caller_end = socket_line()
    fd = door_end.fileno()
    line = {"DOOR_COM2": f"fd:{fd}", "BFOLIO_PROTOCOL_LOG": str(tmp_path / "protocol.log")}
    out = upload(shipped, protocol, line, caller_end.fileno(), pass_fds=(fd,), sent=sent)
    door_end.close()
    caller_end.close()
    # The receiver's write past the limit failed; what it had is gone (lrzsz
    # removes it, receive.sh refuses any that is left), scratch folder too.
    assert list((shipped / ".upload").iterdir()) == []
    assert b"receive.sh: " in (tmp_path / "protocol.log").read_bytes()
    assert out.stdout == b"back in Temp.bat\r\n"  # and the chain goes on


def test_upload_on_standard_input_and_output(shipped, tmp_path):
    # A host running the door on its standard input and output ("stdio").
    sent = tmp_path / "whatever.ans"
    sent.write_bytes(ADVERT)
    temp_dat(shipped, "MYAD.ANS")
    door_end, caller_end = socket_line()
    sender = subprocess.Popen(["sz", "-q", str(sent)], stdin=caller_end, stdout=caller_end,
                              stderr=subprocess.DEVNULL)
    write_lines(shipped / "Temp.bat", ["rem"])
    subprocess.run([BIN / "batrun", "Zu_modem.bat"], cwd=shipped, stdin=door_end,
                   stdout=door_end, env=dict(os.environ, DOOR_COM2="stdio"), timeout=60)
    sender.kill()
    sender.wait()
    assert (shipped / ".upload" / "MYAD.ANS").read_bytes() == ADVERT


@pytest.mark.parametrize("name,why", [
    ("../ESCAPE.ANS", "not a DOS file name"),
    ("TOOLONGNAME.ANS", "not a DOS file name"),
    ("A.ANSI", "not a DOS file name"),
    ("A B", "not a DOS file name"),
    ("$(touch X)", "not a DOS file name"),
    ("bfolio.bat", "already exists"),
])
def test_upload_refuses_names_that_could_harm_the_door(shipped, name, why):
    temp_dat(shipped, name)
    before = sorted(p.name for p in shipped.iterdir())
    bat = (shipped / "BFOLIO.BAT").read_bytes()
    out = upload(shipped, "Z", {"DOOR_COM2": "fd:99"}, None)
    assert why.encode() in out.stderr
    assert out.stdout == b"back in Temp.bat\r\n"  # and the chain goes on
    assert sorted(p.name for p in shipped.iterdir()) == before
    assert (shipped / "BFOLIO.BAT").read_bytes() == bat


@pytest.mark.parametrize("log", [None, "protocol.log"])
def test_messages_stay_off_a_caller_on_the_terminal(shipped, tmp_path, log):
    # A host that runs the door on a terminal gives it as standard error too.
    temp_dat(shipped, "../ESCAPE.ANS")
    env = {"DOOR_COM2": "stdio"}
    if log:
        env["BFOLIO_PROTOCOL_LOG"] = str(tmp_path / log)
    term = Terminal([BIN / "batrun", "Zu_modem.bat"], shipped, env=env)
    term.wait_exit(timeout=30)
    assert "back in Temp.bat" in term.text()  # the chain went on
    assert "receive.sh" not in term.text()
    if log:
        assert "not a DOS file name" in (tmp_path / log).read_text()


def test_bfolio_bat_runs_temp_bat_by_its_existence_alone(shipped):
    main = shipped / "bfolio19.exe"
    main.write_text("#!/bin/sh\necho \"main $*\" >> log\n"
                    "[ -e ran ] || { touch ran; printf 'echo temp ran\\r\\n' > Temp.bat; }\n")
    main.chmod(main.stat().st_mode | stat.S_IXUSR)
    write_lines(shipped / "End.Dat", ["END"])  # left by a search hand-off
    out = subprocess.run([BIN / "batrun", "BFOLIO.BAT", "DOORSYS"], cwd=shipped,
                         capture_output=True, timeout=30)
    assert out.stdout == b"temp ran\r\n"
    assert (shipped / "log").read_text() == "main BFOLIO.CFG DOORSYS\n"
    (shipped / "Temp.bat").unlink()
    out = subprocess.run([BIN / "batrun", "BFOLIO.BAT"], cwd=shipped, capture_output=True,
                         timeout=30)
    assert out.stdout == b"" and out.returncode == 0
