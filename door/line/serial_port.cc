// The driver's two open-port slots over the line devices. There is no
// interrupt handler: every operation that looks at the buffers first moves
// bytes between them and the kernel with non-blocking reads and writes.
#include "door/line/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "door/line/byte_ring.h"
#include "door/line/line_device.h"
#include "door/line/line_termios.h"
#include "door/line/port_table.h"
#include "door/line/telnet_codec.h"
#include "door/line/uart.h"

namespace door::serial {
namespace {

constexpr std::array<std::int32_t, 18> kRates = {50,   75,    110,   134,   150,   300,
                                                 600,  1200,  1800,  2000,  2400,  4800,
                                                 9600, 14400, 19200, 38400, 57600, 115200};
constexpr auto kFlushLimit = std::chrono::seconds(3);
constexpr std::size_t kReadChunk = 4096;
constexpr int kReadsPerPump = 4;

// How writes reach the line: a terminal raises no SIGPIPE, a socket is
// told not to, and a pipe's is held back around each write.
enum class Output { kTerminal, kSocket, kPipe };

struct Slot {
  int port = 0;  // 0: free
  LineEnds ends;
  int readFlags = 0;  // file status flags found at open
  int writeFlags = 0;
  SavedTerminal readTerminal;
  SavedTerminal writeTerminal;  // only when standard output is another terminal
  SavedUart uart;
  bool modemLines = false;  // TIOCMGET answers: a real serial device
  Output output = Output::kTerminal;
  bool hungUp = false;
  bool suspended = false;
  bool cts = false;
  int lastStatus = 0;
  LineSettings settings;
  ByteRing received;
  telnet::Codec telnet;  // used on a telnet line only
  std::string queued;    // transmit buffer; bytes before sentUpTo are gone
  std::size_t sentUpTo = 0;
};

std::array<Slot, 2> slots;
std::string lastError;
bool exitHookSet = false;

int Fail(int code, std::string message) {
  lastError = std::move(message);
  return code;
}

Slot* FindSlot(int port) {
  for (Slot& s : slots)
    if (s.port != 0 && s.port == port) return &s;
  return nullptr;
}

Slot* OpenSlot(int port) {
  Slot* s = (port >= 1 && port <= kPortCount) ? FindSlot(port) : nullptr;
  if (!s) lastError = "port " + std::to_string(port) + " is not open";
  return s;
}

std::size_t Pending(const Slot& s) {
  return s.queued.size() - s.sentUpTo;
}

// A write to a pipe or socket whose reader has gone must be a lost carrier,
// not a SIGPIPE that ends the door before it can tidy up.
ssize_t WritePiped(int fd, const char* bytes, std::size_t count) {
  sigset_t pipeSignal, old;
  sigemptyset(&pipeSignal);
  sigaddset(&pipeSignal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
  ssize_t written = write(fd, bytes, count);
  int error = errno;
  if (written < 0 && error == EPIPE) {
    timespec now{};
    sigtimedwait(&pipeSignal, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  errno = error;
  return written;
}

ssize_t WriteQuietly(const Slot& s, const char* bytes, std::size_t count) {
  switch (s.output) {
    case Output::kSocket:
      return send(s.ends.writeFd, bytes, count, MSG_NOSIGNAL);
    case Output::kPipe:
      return WritePiped(s.ends.writeFd, bytes, count);
    case Output::kTerminal:
      break;
  }
  return write(s.ends.writeFd, bytes, count);
}

Output OutputKind(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISCHR(st.st_mode)) return Output::kTerminal;
  return S_ISSOCK(st.st_mode) ? Output::kSocket : Output::kPipe;
}

// As much of `bytes` as the line takes now: the bytes written.
std::size_t WriteNow(Slot& s, std::string_view bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size() && !s.hungUp) {
    ssize_t n = WriteQuietly(s, bytes.data() + sent, bytes.size() - sent);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      break;
    } else {
      s.hungUp = true;
    }
  }
  return sent;
}

void DrainOut(Slot& s) {
  s.sentUpTo += WriteNow(s, std::string_view(s.queued).substr(s.sentUpTo));
  if (s.hungUp || Pending(s) == 0) {
    s.queued.clear();
    s.sentUpTo = 0;
  } else if (s.sentUpTo >= kBufferSize) {
    s.queued.erase(0, s.sentUpTo);
    s.sentUpTo = 0;
  }
}

bool TerminalHungUp(int fd) {
  pollfd p = {fd, POLLIN, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR));
}

bool Telnet(const Slot& s) {
  return s.ends.protocol == LineProtocol::kTelnet;
}

// On a telnet line the caller's data goes on, the commands stay here and
// the answers they need go out ahead of anything queued later.
void Take(Slot& s, std::string_view bytes) {
  if (!Telnet(s)) {
    s.received.Push(bytes);
    return;
  }
  std::string data, replies;
  s.telnet.Receive(bytes, &data, &replies);
  s.received.Push(data);
  if (!replies.empty()) {
    s.queued.append(replies);
    DrainOut(s);
  }
}

void ReadIn(Slot& s) {
  char chunk[kReadChunk];
  for (int i = 0; i < kReadsPerPump && !s.hungUp; ++i) {
    ssize_t n = read(s.ends.readFd, chunk, sizeof chunk);
    if (n > 0) {
      Take(s, std::string_view(chunk, static_cast<std::size_t>(n)));
      if (static_cast<std::size_t>(n) < sizeof chunk) return;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      return;
    } else if (n == 0 && s.readTerminal.valid && !TerminalHungUp(s.ends.readFd)) {
      return;  // a terminal set to return at once with nothing waiting
    } else {
      s.hungUp = true;  // end of file, EIO after a hang-up, or worse
    }
  }
}

void Pump(Slot& s) {
  if (s.suspended || s.hungUp) return;
  DrainOut(s);
  // One poll says whether there is anything to read or a hang-up to see,
  // so an idle line costs one system call per look, not a read as well.
  pollfd fds[2] = {{s.ends.readFd, POLLIN, 0}, {s.ends.writeFd, 0, 0}};
  nfds_t count = s.ends.writeFd == s.ends.readFd ? 1 : 2;
  if (poll(fds, count, 0) <= 0) return;
  const bool closing = fds[0].revents & (POLLHUP | POLLERR);
  if (fds[0].revents & POLLIN) {
    ReadIn(s);
    // What came before a hang-up is kept; the hang-up counts once it is read.
    if (closing && !s.hungUp) {
      pollfd again = {s.ends.readFd, POLLIN, 0};
      if (poll(&again, 1, 0) > 0 && !(again.revents & POLLIN)) s.hungUp = true;
    }
  } else if (closing) {
    s.hungUp = true;
  }
  if (count == 2 && (fds[1].revents & (POLLHUP | POLLERR))) s.hungUp = true;
}

void Flush(Slot& s) {
  auto deadline = std::chrono::steady_clock::now() + kFlushLimit;
  DrainOut(s);
  while (Pending(s) > 0 && !s.hungUp && std::chrono::steady_clock::now() < deadline) {
    pollfd fd = {s.ends.writeFd, POLLOUT, 0};
    poll(&fd, 1, 50);
    DrainOut(s);
  }
}

void SetNonBlocking(const Slot& s, bool on) {
  for (int fd : {s.ends.readFd, s.ends.writeFd}) {
    int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK));
  }
}

// Saves what the line has and puts its terminal ends in raw mode.
bool TakeLine(Slot& s, const Framing& framing) {
  s.readFlags = fcntl(s.ends.readFd, F_GETFL);
  s.writeFlags = fcntl(s.ends.writeFd, F_GETFL);
  if (SaveTerminal(s.ends.readFd, &s.readTerminal) &&
      !ApplyFraming(s.ends.readFd, framing, &lastError))
    return false;
  if (s.ends.writeFd != s.ends.readFd && !SameTerminal(s.ends.readFd, s.ends.writeFd) &&
      SaveTerminal(s.ends.writeFd, &s.writeTerminal) &&
      !ApplyFraming(s.ends.writeFd, framing, &lastError))
    return false;
  SetNonBlocking(s, true);
  s.output = OutputKind(s.ends.writeFd);
  int bits = 0;
  s.modemLines = ioctl(s.ends.readFd, TIOCMGET, &bits) == 0;
  return true;
}

// A child that ran on the line may have left its own terminal settings.
void RetakeTerminals(Slot& s) {
  const LineSettings& l = s.settings;
  Framing framing = {l.rate, l.parity, l.stopBits, l.dataBits};
  for (auto [fd, saved] :
       {std::pair{s.ends.readFd, &s.readTerminal}, std::pair{s.ends.writeFd, &s.writeTerminal}}) {
    if (!saved->valid) continue;
    ApplyFraming(fd, framing, &lastError);
    if (s.cts) SetHardwareFlow(fd, true, &lastError);
  }
}

void GiveBackLine(Slot& s) {
  if (s.writeTerminal.valid) RestoreTerminal(s.ends.writeFd, s.writeTerminal);
  if (s.readTerminal.valid) RestoreTerminal(s.ends.readFd, s.readTerminal);
  RestoreUart(s.ends.readFd, s.uart);
  if (!s.ends.owned) {
    if (s.readFlags >= 0) fcntl(s.ends.readFd, F_SETFL, s.readFlags);
    if (s.writeFlags >= 0) fcntl(s.ends.writeFd, F_SETFL, s.writeFlags);
  }
  CloseLine(s.ends);
  s = Slot();
}

// A network line has no rate of its own: any rate the drop file gives goes.
bool NetworkLine(const std::string& name) {
  return name.starts_with("socket:") || name.starts_with("tcp:");
}

int CheckFraming(const std::string& name, std::int32_t rate, int parity, int stopBits,
                 int dataBits) {
  if (!NetworkLine(name) && std::find(kRates.begin(), kRates.end(), rate) == kRates.end())
    return Fail(kBadRate, "rate " + std::to_string(rate) + " is not a line rate");
  if (parity < 0 || parity > 4)
    return Fail(kBadParity, "parity " + std::to_string(parity) + " is not 0 to 4");
  if (stopBits != 1 && stopBits != 2)
    return Fail(kBadStopBits, "stop bits " + std::to_string(stopBits) + " are not 1 or 2");
  if (dataBits < 5 || dataBits > 8)
    return Fail(kBadDataBits, "data bits " + std::to_string(dataBits) + " are not 5 to 8");
  return kOk;
}

void ApplyTableEntry(Slot& s) {
  const PortEntry& entry = TableEntry(s.port);
  s.settings.address = entry.address;
  s.settings.irq = entry.irq;
  if (entry.chosenBySysop && s.readTerminal.valid &&
      !ApplyUartResources(s.ends.readFd, entry.address, entry.irq, &s.uart))
    lastError = "the device kept its own address and IRQ";
}

Slot* FreeSlot(int port) {
  if (Slot* s = FindSlot(port)) {
    Close(port);
    return s;
  }
  for (Slot& s : slots)
    if (s.port == 0) return &s;
  return nullptr;
}

}  // namespace

int SetPortIrqAddress(int port, int address, int irq) {
  if (port < 1 || port > kPortCount)
    return Fail(kBadPort, "port " + std::to_string(port) + " is not 1 to 16");
  if (irq < 0 || irq > 15) return Fail(kBadIrq, "IRQ " + std::to_string(irq) + " is not 0 to 15");
  PortEntry& entry = TableEntry(port);
  // Setting back what GetSettings gave (a shell round trip) chooses nothing.
  if (entry.address != address || entry.irq != irq) entry.chosenBySysop = true;
  entry.address = address;
  entry.irq = irq;
  return kOk;
}

void UsePs2Table() {
  LoadPs2Table();
}

int Open(int port, std::int32_t rate, int parity, int stopBits, int dataBits) {
  if (port < 1 || port > kPortCount)
    return Fail(kBadPort, "port " + std::to_string(port) + " is not 1 to 16");
  Slot* s = FreeSlot(port);
  if (!s) return Fail(kNoSlot, "two ports are open already");
  LineEnds ends;
  std::string name = LineName(port);
  if (!OpenLine(name, &ends, &lastError)) return kNoUart;
  if (int code = CheckFraming(name, rate, parity, stopBits, dataBits); code != kOk) {
    CloseLine(ends);
    return code;
  }
  s->port = port;
  s->ends = ends;
  s->settings = {rate, parity, stopBits, dataBits, 0, 0};
  if (!TakeLine(*s, {rate, parity, stopBits, dataBits})) {
    std::string why = name + ": " + lastError;
    GiveBackLine(*s);
    return Fail(kNoUart, why);
  }
  ApplyTableEntry(*s);
  if (Telnet(*s)) {
    s->queued = s->telnet.Opening();
    DrainOut(*s);
  }
  s->lastStatus = kCarrierDetect;
  if (!exitHookSet) exitHookSet = std::atexit(CloseAll) == 0;
  return kOk;
}

int Close(int port) {
  Slot* s = OpenSlot(port);
  if (!s) return kNotOpen;
  if (!s->suspended) Flush(*s);
  GiveBackLine(*s);
  return kOk;
}

int SetCtsFlow(int port, bool on) {
  Slot* s = OpenSlot(port);
  if (!s) return kNotOpen;
  s->cts = on;
  if (s->readTerminal.valid) SetHardwareFlow(s->ends.readFd, on, &lastError);
  if (s->writeTerminal.valid) SetHardwareFlow(s->ends.writeFd, on, &lastError);
  return kOk;
}

int Send(int port, std::string_view text) {
  Slot* s = OpenSlot(port);
  if (!s) return kNotOpen;
  if (s->hungUp) return kOk;  // nobody is there to receive it
  // With nothing queued before it, what the line takes now goes from the
  // text itself (on a telnet line when it holds no byte to double).
  if (Pending(*s) == 0 && !s->suspended &&
      (!Telnet(*s) || text.find(static_cast<char>(telnet::kIac)) == std::string_view::npos)) {
    text.remove_prefix(WriteNow(*s, text));
    if (!s->hungUp) s->queued.append(text);
    return kOk;
  }
  if (Telnet(*s)) {
    telnet::Codec::EscapeOnto(text, &s->queued);
  } else {
    s->queued.append(text);
  }
  if (!s->suspended) DrainOut(*s);
  return kOk;
}

std::string Receive(int port, int count) {
  Slot* s = OpenSlot(port);
  if (!s || count <= 0) return "";
  Pump(*s);
  return s->received.Take(static_cast<std::size_t>(count));
}

int ReceiveCount(int port) {
  Slot* s = OpenSlot(port);
  if (!s) return 0;
  Pump(*s);
  return static_cast<int>(s->received.Count());
}

bool HasModemLines(int port) {
  Slot* s = OpenSlot(port);
  return s && s->modemLines;
}

int BufferedCount(int port) {
  Slot* s = OpenSlot(port);
  return s ? static_cast<int>(s->received.Count()) : 0;
}

int TransmitCount(int port) {
  Slot* s = OpenSlot(port);
  if (!s) return 0;
  Pump(*s);
  return static_cast<int>(Pending(*s));
}

int Drain(int port) {
  Slot* s = OpenSlot(port);
  if (!s) return 0;
  if (!s->suspended) DrainOut(*s);
  return static_cast<int>(Pending(*s));
}

int ModemStatus(int port) {
  Slot* s = OpenSlot(port);
  if (!s) return 0;
  if (s->suspended) return s->lastStatus;
  Pump(*s);
  int status = kCarrierDetect | kDataSetReady | kClearToSend;
  int bits = 0;
  if (s->modemLines && ioctl(s->ends.readFd, TIOCMGET, &bits) == 0) {
    status = ((bits & TIOCM_CTS) ? kClearToSend : 0) | ((bits & TIOCM_DSR) ? kDataSetReady : 0) |
             ((bits & TIOCM_RI) ? kRingIndicator : 0) | ((bits & TIOCM_CD) ? kCarrierDetect : 0);
  }
  if (s->hungUp) status &= ~kCarrierDetect;
  s->lastStatus = status;
  return status;
}

int Suspend(int port) {
  Slot* s = OpenSlot(port);
  if (!s) return kNotOpen;
  if (s->suspended) return kOk;
  Flush(*s);
  SetNonBlocking(*s, false);
  s->suspended = true;
  return kOk;
}

int Resume(int port) {
  Slot* s = OpenSlot(port);
  if (!s) return kNotOpen;
  if (!s->suspended) return kOk;
  SetNonBlocking(*s, true);
  s->suspended = false;
  RetakeTerminals(*s);
  return kOk;
}

int Descriptor(int port) {
  Slot* s = OpenSlot(port);
  return s ? s->ends.readFd : -1;
}

int OutputDescriptor(int port) {
  Slot* s = OpenSlot(port);
  return s ? s->ends.writeFd : -1;
}

bool SpeaksTelnet(int port) {
  Slot* s = FindSlot(port);
  return s != nullptr && Telnet(*s);
}

int GetSettings(int port, LineSettings* settings) {
  Slot* s = OpenSlot(port);
  if (!s) return kNotOpen;
  *settings = s->settings;
  return kOk;
}

void CloseAll() {
  for (Slot& s : slots)
    if (s.port != 0) Close(s.port);
}

const std::string& LastError() {
  return lastError;
}

}  // namespace door::serial
