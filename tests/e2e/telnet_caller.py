"""A caller on a telnet socket, and the host that hands that socket to the
door (as Synchronet and Mystic do for a native door).

TelnetCaller is a Terminal whose line is a telnet connection: a relay
thread plays the caller's terminal program, answering the door's option
negotiation and taking the telnet layer off (IAC commands out, IAC IAC to
0xFF) and putting it back (0xFF doubled). What the test and its transfer
programs see on `child.child_fd` is then the plain byte stream, so every
helper written for a pseudo-terminal line works unchanged."""

import os
import socket
import subprocess
import threading

import pexpect
import pyte

from conftest import BIN, Terminal

IAC, DONT, DO, WONT, WILL, SB, SE = 255, 254, 253, 252, 251, 250, 240
BINARY, ECHO, SGA, TTYPE, NAWS = 0, 1, 3, 24, 31


class TelnetDecoder:
    """The caller's side of RFC 854: data out, answers to negotiation. It
    gives its terminal type (ansi) and size (80 by 25) when asked."""

    def __init__(self, agree_to=(BINARY, ECHO, SGA, TTYPE, NAWS)):
        self.agree_to = agree_to
        self._said = set()
        self.pending = b""
        self.asked = []  # (verb, option) as the door sent them

    def feed(self, data):
        buf, self.pending = self.pending + data, b""
        out, replies, i = bytearray(), bytearray(), 0
        while i < len(buf):
            b = buf[i]
            if b != IAC:
                out.append(b)
                i += 1
                continue
            if i + 1 >= len(buf):
                self.pending = buf[i:]
                break
            c = buf[i + 1]
            if c == IAC:
                out.append(IAC)
                i += 2
            elif c in (DO, DONT, WILL, WONT):
                if i + 2 >= len(buf):
                    self.pending = buf[i:]
                    break
                opt = buf[i + 2]
                self.asked.append((c, opt))
                if c in (DO, WILL):
                    ok = opt in self.agree_to
                    verb = {DO: WILL if ok else WONT, WILL: DO if ok else DONT}[c]
                    if (verb, opt) not in self._said:
                        self._said.add((verb, opt))
                        replies += bytes([IAC, verb, opt])
                        if (verb, opt) == (WILL, NAWS):
                            replies += bytes([IAC, SB, NAWS, 0, 80, 0, 25, IAC, SE])
                i += 3
            elif c == SB:
                end = buf.find(bytes([IAC, SE]), i)
                if end < 0:
                    self.pending = buf[i:]
                    break
                if buf[i + 2:i + 4] == bytes([TTYPE, 1]):  # SEND
                    replies += bytes([IAC, SB, TTYPE, 0]) + b"ansi" + bytes([IAC, SE])
                i = end + 2
            else:
                i += 2
        return bytes(out), bytes(replies)



class LenientScreen(pyte.Screen):
    """Takes cursor moves with more parameters than they use, as some BBS
    art sends them."""

    def cursor_back(self, count=None, *_):
        super().cursor_back(count)

    def cursor_forward(self, count=None, *_):
        super().cursor_forward(count)

    def cursor_up(self, count=None, *_):
        super().cursor_up(count)

    def cursor_down(self, count=None, *_):
        super().cursor_down(count)


def escape(data):
    return data.replace(b"\xff", b"\xff\xff")


class _Line:
    """Stands in for pexpect's child: the plain end of the relay, and the
    door's process for its status."""

    def __init__(self, plain, process):
        self.child_fd = plain.fileno()
        self._plain = plain
        self.process = process
        self.exitstatus = None
        self.signalstatus = None

    def read_nonblocking(self, size, timeout):
        self._plain.settimeout(timeout)
        try:
            data = self._plain.recv(size)
        except socket.timeout:
            raise pexpect.TIMEOUT("nothing yet")
        except OSError:
            raise pexpect.EOF("line closed")
        if not data:
            raise pexpect.EOF("line closed")
        return data

    def send(self, data):
        self._plain.sendall(data)

    def isalive(self):
        return self.process is not None and self.process.poll() is None

    def close(self, force=True):
        if self.process is None:
            self._plain.close()
            return
        try:
            status = self.process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            self.process.kill()
            status = self.process.wait()
        if status < 0:
            self.signalstatus = -status
        else:
            self.exitstatus = status

    def terminate(self, force=True):
        if self.process is None:
            return
        if self.isalive():
            self.process.kill()
        self.process.wait()


class TelnetCaller(Terminal):
    """A caller on the telnet connection `net`; `process` is the door when
    the test hosts it. `decoder` is the caller's terminal program; its
    `asked` shows the negotiation it was sent."""

    def __init__(self, net, process=None, cwd=".", encoding="cp437", cols=80, rows=25):
        self.screen = LenientScreen(cols, rows)
        self.stream = pyte.Stream(self.screen)
        self.encoding = encoding
        self.raw = bytearray()
        self.cwd = cwd
        self.decoder = TelnetDecoder()
        self.net = net
        self.plain, inner = socket.socketpair()
        self.child = _Line(self.plain, process)
        self._relay = threading.Thread(target=self._run, args=(inner,), daemon=True)
        self._relay.start()

    def _run(self, inner):
        import selectors
        sel = selectors.DefaultSelector()
        sel.register(self.net, selectors.EVENT_READ, "net")
        sel.register(inner, selectors.EVENT_READ, "inner")
        try:
            while True:
                for key, _ in sel.select():
                    if key.data == "net":
                        data = self.net.recv(65536)
                        if not data:
                            return
                        plain, replies = self.decoder.feed(data)
                        if replies:
                            self.net.sendall(replies)
                        if plain:
                            inner.sendall(plain)
                    else:
                        data = inner.recv(65536)
                        if not data:
                            return
                        self.net.sendall(escape(data))
        except OSError:
            return
        finally:
            inner.close()
            self.net.close()

    def hang_up(self):
        self.net.shutdown(socket.SHUT_RDWR)


class PlainCaller(Terminal):
    """A caller whose program speaks no telnet: every byte as it is, both
    ways (a host that owns the telnet layer hands the door such a line)."""

    def __init__(self, net, process=None, cwd=".", encoding="cp437", cols=80, rows=25):
        self.screen = LenientScreen(cols, rows)
        self.stream = pyte.Stream(self.screen)
        self.encoding = encoding
        self.raw = bytearray()
        self.cwd = cwd
        self.child = _Line(net, process)


def call_door(start, cwd, caller=TelnetCaller):
    """Calls in to a host that hands its end to `start(host_socket)`, which
    starts the door and returns its Popen."""
    listener = socket.create_server(("127.0.0.1", 0))
    net = socket.create_connection(listener.getsockname())
    host_end, _ = listener.accept()
    listener.close()
    process = start(host_end)
    host_end.close()
    return caller(net, process, cwd)


def spawn_door(door_dir, argv, env=None, keep_fd=None):
    """The door as a host starts it without a console: no terminal around
    it, standard error kept in door.log, `keep_fd` inherited."""
    full_env = dict(os.environ)
    full_env.update(env or {})
    with open(os.path.join(door_dir, "door.log"), "ab") as log:
        return subprocess.Popen([str(a) for a in argv], cwd=door_dir, env=full_env,
                                stdin=subprocess.DEVNULL, stdout=log, stderr=log,
                                pass_fds=() if keep_fd is None else (keep_fd,))


def door32(handle, name="JOHN SMITH", minutes=60, node=1, comm_type=2):
    """A DOOR32.SYS as Synchronet writes it for a native socket door."""
    return (f"{comm_type}\n{handle}\n38400\nSynchronet BBS for Linux  Version 3.22a\n7\n"
            f"{name}\nJohnny\n100\n{minutes}\n1\n{node}\n").encode()


