/*
 * Checks the serial port calls against real kernel objects: pseudo-terminals, pipes and socket
 * pairs. A test names a device for a port number through SetLine, opens that port, then acts on
 * the other end of the line and compares what the driver reports with what the kernel shows. The
 * open ports, the environment variables and the port table belong to the whole process, so the
 * fixture clears them after each test. Two tests fork, because what happens at program end and on
 * standard input can only be seen from outside the process.
 */
#include "door/line/serial_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "door/line/line_termios.h"
#include "door/line/port_table.h"

namespace door::serial {
namespace {

// A pseudo-terminal standing in for the modem line: the door opens the
// slave by its path, the test looks at the line from the master side.
struct Pty {
  // -1 means not open. A test that closes the master early sets it back to -1, or the destructor
  // would close that number a second time, perhaps after another open had reused it.
  int master = -1;
  // Held open for the life of the object, so the driver's own close is not the last one on the
  // slave. After a last close, reads on the master would fail.
  int slave = -1;
  std::string path;
  Pty() {
    char name[64];
    if (openpty(&master, &slave, name, nullptr, nullptr) == 0) path = name;
  }
  ~Pty() {
    if (master >= 0) close(master);
    if (slave >= 0) close(slave);
  }
  // Collects output until 100 ms pass with nothing new, or the line ends or fails. On a live line
  // each call therefore costs at least that 100 ms.
  std::string ReadAll() {
    std::string out;
    char buf[512];
    for (;;) {
      pollfd fd = {master, POLLIN, 0};
      if (poll(&fd, 1, 100) <= 0) return out;
      ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) return out;
      out.append(buf, static_cast<std::size_t>(n));
    }
  }
};

// Port 1 is named by DOOR_COM1. The final 1 lets setenv overwrite, so a test can point the same
// port at another device between two opens.
void SetLine(int port, const std::string& name) {
  setenv(("DOOR_COM" + std::to_string(port)).c_str(), name.c_str(), 1);
}

class SerialPortTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // Ports are closed first, so one left open by a failed ASSERT does not reach the next test.
    // The test body's own Pty is already destroyed by now, so such a port may be closed on a line
    // that has hung up.
    CloseAll();
    // Covers ports 1 to 4; a test that names a higher port must raise this bound, or its variable
    // leaks into later tests.
    for (int port = 1; port <= 4; ++port) unsetenv(("DOOR_COM" + std::to_string(port)).c_str());
    ResetPortTable();
  }
  // Waits until the driver has seen count bytes (the kernel hands them on
  // from the master a moment later).
  int ReceiveCountAfterWait(int port, int count) {
    int seen = 0;
    // At most 100 tries 2 ms apart, about 200 ms of sleep. The last count is returned even when it
    // falls short, so the caller's EXPECT shows how much did arrive.
    for (int i = 0; i < 100 && (seen = ReceiveCount(port)) < count; ++i) usleep(2000);
    return seen;
  }
};

// One combination of line settings, with size holding the termios flag that dataBits should turn
// into.
struct FramingCase {
  std::int32_t rate;
  int parity, stopBits, dataBits;
  tcflag_t size;
};

// Between them the rows use every data size from 5 to 8, both stop bit counts and all five
// parities. 14400 and 2000 have no B constant in Linux termios, so they exercise rates that must
// be passed as plain numbers.
const FramingCase kFramingCases[] = {
    {38400, kParityNone, 1, 8, CS8},  {2400, kParityEven, 1, 7, CS7},
    {14400, kParityNone, 1, 8, CS8},  {2000, kParityOdd, 2, 6, CS6},
    {115200, kParityMark, 1, 5, CS5}, {50, kParitySpace, 2, 8, CS8},
};

// The control word of a settings block, read with the C library's own
// flag values rather than the driver's.
tcflag_t ControlFlags(const SavedTerminal& settings) {
  tcflag_t flags[4];
  // The block is raw bytes, so the flags are copied out rather than read through a cast pointer.
  // Linux lays termios out as input, output, control and local flags, which puts the control word
  // at index 2.
  std::memcpy(flags, settings.bytes, sizeof flags);
  return flags[2];
}

// A pseudo-terminal keeps 8 bits and no parity whatever it is told, so the
// framing is checked in the settings the driver hands to the kernel.
TEST_F(SerialPortTest, FramingReachesTheSettings) {
  Pty pty;
  for (const FramingCase& c : kFramingCases) {
    SCOPED_TRACE(c.rate);
    SavedTerminal settings;
    // Each case starts from the pty's current settings, and the framed result stays in memory:
    // nothing is written back to the terminal.
    ASSERT_TRUE(SaveTerminal(pty.slave, &settings));
    FrameSettings(&settings, {c.rate, c.parity, c.stopBits, c.dataBits});
    tcflag_t cflag = ControlFlags(settings);
    EXPECT_EQ(cflag & CSIZE, c.size);
    EXPECT_EQ((cflag & CSTOPB) != 0, c.stopBits == 2);
    EXPECT_EQ((cflag & PARENB) != 0, c.parity != kParityNone);
    // Mark and space are sticky parity: CMSPAR fixes the parity bit and PARODD picks its value.
    // Mark thus sets PARENB, PARODD and CMSPAR, space only PARENB and CMSPAR.
    EXPECT_EQ((cflag & PARODD) != 0, c.parity == kParityOdd || c.parity == kParityMark);
    // Relies on mark and space being numbered above the other parities.
    EXPECT_EQ((cflag & CMSPAR) != 0, c.parity >= kParityMark);
    // CREAD must be on or no input arrives, CLOCAL makes the terminal ignore modem control lines,
    // and HUPCL must be off so that closing does not drop the caller.
    EXPECT_EQ(cflag & (HUPCL | CREAD | CLOCAL), static_cast<tcflag_t>(CREAD | CLOCAL));
    TerminalLine line;
    // The way back: the framing decoded from the flags must equal the framing that was put in.
    ASSERT_TRUE(DescribeSettings(settings, &line));
    EXPECT_EQ(line.framing.dataBits, c.dataBits);
    EXPECT_EQ(line.framing.parity, c.parity);
  }
}

TEST_F(SerialPortTest, SetsRateAndRawModeSeenFromTheOtherSide) {
  for (const FramingCase& c : kFramingCases) {
    SCOPED_TRACE(c.rate);
    // A new terminal for each case, so no setting is carried over from the one before.
    Pty pty;
    SetLine(1, pty.path);
    ASSERT_EQ(Open(1, c.rate, c.parity, c.stopBits, c.dataBits), kOk) << LastError();
    termios t;
    // On Linux, asking the master for its settings returns those of the slave, so this sees what
    // the driver really set on the line.
    ASSERT_EQ(tcgetattr(pty.master, &t), 0);
    EXPECT_EQ((t.c_cflag & CSTOPB) != 0, c.stopBits == 2);
    EXPECT_EQ(t.c_cflag & HUPCL, 0u);
    EXPECT_EQ(t.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
    EXPECT_EQ(t.c_iflag & (ICRNL | INLCR | IGNCR | IXON), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    TerminalLine line;
    // The rate is read as a number, since cfgetospeed has no code to return for 14400 or 2000.
    ASSERT_TRUE(ReadTerminal(pty.master, &line));
    EXPECT_EQ(line.rate, c.rate);
    LineSettings got;
    // These must be the values asked for. The pty keeps 8 data bits even in the case that opens
    // with 5, so the answer cannot come from the terminal.
    ASSERT_EQ(GetSettings(1, &got), kOk);
    EXPECT_EQ(got.rate, c.rate);
    EXPECT_EQ(got.parity, c.parity);
    EXPECT_EQ(got.stopBits, c.stopBits);
    EXPECT_EQ(got.dataBits, c.dataBits);
    EXPECT_EQ(Close(1), kOk);
  }
}

TEST_F(SerialPortTest, StandardRatesUseTheirTermiosCodes) {
  Pty pty;
  SetLine(1, pty.path);
  ASSERT_EQ(Open(1, 38400, kParityNone, 1, 8), kOk);
  termios t;
  ASSERT_EQ(tcgetattr(pty.master, &t), 0);
  // A standard rate must be stored as its B code, so that programs which know only the classic
  // termios calls can read it.
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B38400));
}

TEST_F(SerialPortTest, CtsFlowControlFollowsTheSwitch) {
  Pty pty;
  SetLine(1, pty.path);
  ASSERT_EQ(Open(1, 9600, kParityNone, 1, 8), kOk);
  termios t;
  ASSERT_EQ(SetCtsFlow(1, true), kOk);
  tcgetattr(pty.master, &t);
  EXPECT_NE(t.c_cflag & CRTSCTS, 0u);
  // Switching off is checked after switching on, so a cleared bit here shows that the call removed
  // it and not that it was never set.
  ASSERT_EQ(SetCtsFlow(1, false), kOk);
  tcgetattr(pty.master, &t);
  EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
}

// The line goes back as it was, except that closing must not hang up.
void ExpectRestored(const termios& before, int master) {
  termios after;
  // An ASSERT in a helper leaves only the helper; the calling test goes on after it.
  ASSERT_EQ(tcgetattr(master, &after), 0);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  // The whole control word is compared, so CRTSCTS and the character size must come back too. Only
  // HUPCL is masked out of the expected value: with it set, the last close would drop the line.
  EXPECT_EQ(after.c_cflag, before.c_cflag & ~HUPCL);
  EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before));
}

// Gives the terminal settings the driver would not choose itself: 1200 baud, hardware flow control
// and hang-up on close. A restore that did nothing would then show up.
termios CookedWithHangUp(int fd) {
  termios t;
  tcgetattr(fd, &t);
  t.c_cflag |= HUPCL | CRTSCTS;
  cfsetspeed(&t, B1200);
  tcsetattr(fd, TCSANOW, &t);
  // Read back because the kernel may not keep every bit it was given; the later comparison must
  // start from what it did keep.
  tcgetattr(fd, &t);
  return t;
}

TEST_F(SerialPortTest, CloseRestoresTheSettingsFoundAtOpen) {
  Pty pty;
  termios before = CookedWithHangUp(pty.slave);
  SetLine(1, pty.path);
  ASSERT_EQ(Open(1, 14400, kParityEven, 1, 7), kOk);
  ASSERT_EQ(Close(1), kOk);
  ExpectRestored(before, pty.master);
  // A second close is an error with its own message and not a silent success.
  EXPECT_EQ(Close(1), kNotOpen);
  EXPECT_EQ(LastError(), "port 1 is not open");
}

TEST_F(SerialPortTest, ProgramEndRestoresAPortLeftOpen) {
  Pty pty;
  termios before = CookedWithHangUp(pty.slave);
  SetLine(1, pty.path);
  pid_t child = fork();
  if (child == 0) {
    // The child leaves without calling Close. std::exit still runs exit handlers and static
    // destructors, which _exit would skip, so the restore has to happen there.
    std::exit(Open(1, 38400, kParityNone, 1, 8) == kOk ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  // Needed for the check below to mean something: had the open failed, the terminal would be
  // unchanged and would look restored.
  ASSERT_EQ(WEXITSTATUS(status), 0);
  ExpectRestored(before, pty.master);
}

// The arguments of one Open call in their order, then the code and the exact message it should
// leave.
struct OpenCase {
  int port;
  std::int32_t rate;
  int parity, stopBits, dataBits;
  int code;
  const char* error;
};

TEST_F(SerialPortTest, OpenChecksEachArgument) {
  // Port 1 is a working terminal, port 2 a path that does not exist and port 3 a device that opens
  // but is no terminal. With a good device on port 1, its rows can fail only on the argument under
  // test.
  Pty pty;
  SetLine(1, pty.path);
  SetLine(2, "/nonexistent/tty");
  SetLine(3, "/dev/null");
  const OpenCase cases[] = {
      {0, 9600, 0, 1, 8, kBadPort, "port 0 is not 1 to 16"},
      {17, 9600, 0, 1, 8, kBadPort, "port 17 is not 1 to 16"},
      {1, 28800, 0, 1, 8, kBadRate, "rate 28800 is not a line rate"},
      {1, 0, 0, 1, 8, kBadRate, "rate 0 is not a line rate"},
      {1, 9600, 5, 1, 8, kBadParity, "parity 5 is not 0 to 4"},
      {1, 9600, -1, 1, 8, kBadParity, "parity -1 is not 0 to 4"},
      {1, 9600, 0, 3, 8, kBadStopBits, "stop bits 3 are not 1 or 2"},
      {1, 9600, 0, 1, 9, kBadDataBits, "data bits 9 are not 5 to 8"},
      {1, 9600, 0, 1, 4, kBadDataBits, "data bits 4 are not 5 to 8"},
      // The device is tried before the rate, as the UART test came first.
      {2, 28800, 0, 1, 8, kNoUart, "cannot open /nonexistent/tty: No such file or directory"},
      {3, 9600, 0, 1, 8, kNoUart, "/dev/null is not a terminal"},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.error);
    EXPECT_EQ(Open(c.port, c.rate, c.parity, c.stopBits, c.dataBits), c.code);
    EXPECT_EQ(LastError(), c.error);
    EXPECT_EQ(Descriptor(c.port), -1);  // a failed open leaves nothing open
  }
}

TEST_F(SerialPortTest, InheritedDescriptorsMustCarryAStream) {
  const std::pair<const char*, const char*> cases[] = {
      {"fd:", "bad descriptor in fd:"},
      {"fd:x1", "bad descriptor in fd:x1"},
      {"fd:987", "descriptor 987 is not open"},
  };
  // Two malformed names and one well-formed number that nothing in the test process is expected to
  // hold open.
  for (auto [name, error] : cases) {
    SetLine(1, name);
    EXPECT_EQ(Open(1, 9600, 0, 1, 8), kNoUart);
    EXPECT_EQ(LastError(), error);
  }
  // Open and readable, yet neither terminal, pipe nor socket. The kernel picks the number, so the
  // expected message is built from it.
  int file = open("/dev/null", O_RDWR);
  SetLine(1, "fd:" + std::to_string(file));
  EXPECT_EQ(Open(1, 9600, 0, 1, 8), kNoUart);
  EXPECT_EQ(LastError(),
            "descriptor " + std::to_string(file) + " is not a terminal, pipe or socket");
  close(file);
}

TEST_F(SerialPortTest, TwoPortsAtMost) {
  Pty a, b, c;
  SetLine(1, a.path);
  SetLine(2, b.path);
  SetLine(3, c.path);
  ASSERT_EQ(Open(1, 9600, 0, 1, 8), kOk);
  ASSERT_EQ(Open(2, 9600, 0, 1, 8), kOk);
  // The limit is on ports open at once, not on port numbers: port 3 fails here and opens below
  // once port 2 has given up its slot.
  EXPECT_EQ(Open(3, 9600, 0, 1, 8), kNoSlot);
  EXPECT_EQ(LastError(), "two ports are open already");
  EXPECT_EQ(Open(1, 2400, 0, 1, 8), kOk);  // an open port opens afresh in its slot
  ASSERT_EQ(Close(2), kOk);
  EXPECT_EQ(Open(3, 9600, 0, 1, 8), kOk);
}

TEST_F(SerialPortTest, SendsAndReceivesThroughAPty) {
  Pty pty;
  SetLine(1, pty.path);
  ASSERT_EQ(Open(1, 38400, 0, 1, 8), kOk);
  // The byte 3 is Ctrl-C; on a terminal with signals enabled it would raise an interrupt instead
  // of passing as data.
  ASSERT_EQ(Send(1, "Hello\r\n\x03"), kOk);
  EXPECT_EQ(TransmitCount(1), 0);
  EXPECT_EQ(pty.ReadAll(), "Hello\r\n\x03");  // raw: no CR/LF mapping
  // With ICRNL left on, the CR would arrive as LF.
  ASSERT_EQ(write(pty.master, "ab\rc\x03", 5), 5);
  EXPECT_EQ(ReceiveCountAfterWait(1, 5), 5);
  // Takes at most three bytes and leaves the other two buffered. The next call asks for ten and
  // returns those two without waiting for more.
  EXPECT_EQ(Receive(1, 3), "ab\r");
  EXPECT_EQ(Receive(1, 10), "c\x03");
  EXPECT_EQ(ReceiveCount(1), 0);
  // A pty has no modem lines, so carrier here means that the other end is still there.
  EXPECT_NE(ModemStatus(1) & kCarrierDetect, 0);
}

TEST_F(SerialPortTest, ReceivesThroughAnInheritedPipe) {
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  SetLine(1, "fd:" + std::to_string(p[0]));
  // A pipe has no rate or framing, yet opening it with them must succeed.
  ASSERT_EQ(Open(1, 2400, 0, 1, 8), kOk);
  ASSERT_EQ(write(p[1], "xyz", 3), 3);
  // Bytes written to a pipe are readable at once, so no waiting loop is needed as with the pty.
  EXPECT_EQ(Receive(1, 5), "xyz");
  // The inherited descriptor is used itself, not a duplicate.
  EXPECT_EQ(Descriptor(1), p[0]);
  ASSERT_EQ(Close(1), kOk);
  // O_NONBLOCK belongs to the open file, so leaving it set would change every copy the host holds.
  // The line also fails if Close closed the descriptor, because fcntl then returns -1, which has
  // that bit set.
  EXPECT_EQ(fcntl(p[0], F_GETFL) & O_NONBLOCK, 0);  // the host's descriptor as it was
  close(p[0]);
  close(p[1]);
}

// A host that runs its doors on standard input and output.
TEST_F(SerialPortTest, StdioLineUsesStandardInputAndOutput) {
  int s[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, s), 0);
  pid_t child = fork();
  if (child == 0) {
    // The child reports through its exit code, as the parent does not see its test failures: 1 for
    // a failed open, 2 for a failed close or a descriptor still reported.
    dup2(s[1], 0);
    dup2(s[1], 1);
    SetLine(1, "stdio");
    if (Open(1, 38400, kParityNone, 1, 8) != kOk) _exit(1);
    std::string got;
    while (got.size() < 4 && (ModemStatus(1) & kCarrierDetect)) got += Receive(1, 10);
    Send(1, got == "ping" ? "pong" : "what?");
    std::exit(Close(1) == kOk && Descriptor(1) == -1 ? 0 : 2);
  }
  // With the parent's copy gone, the read below sees an end of stream if the child dies, rather
  // than blocking.
  close(s[1]);
  ASSERT_EQ(write(s[0], "ping", 4), 4);
  // Zero-filled and longer than the reply, so four bytes read into it form a terminated string.
  char reply[8] = {};
  EXPECT_EQ(read(s[0], reply, 4), 4);
  EXPECT_STREQ(reply, "pong");
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(s[0]);
}

TEST_F(SerialPortTest, AFullReceiveRingDropsTheRest) {
  int s[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, s), 0);
  SetLine(1, "fd:" + std::to_string(s[0]));
  ASSERT_EQ(Open(1, 9600, 0, 1, 8), kOk);
  // Exactly one ring of 'a' followed by 100 'b', so any 'b' that comes out shows that the wrong
  // bytes were dropped.
  std::string burst(kBufferSize, 'a');
  burst += std::string(100, 'b');
  ASSERT_EQ(write(s[1], burst.data(), burst.size()), static_cast<ssize_t>(burst.size()));
  // This call must empty the socket, not just fill the ring. Bytes left in the kernel would
  // otherwise turn up ahead of the 'c' below.
  EXPECT_EQ(ReceiveCount(1), kBufferSize);
  EXPECT_EQ(Receive(1, kBufferSize + 100), std::string(kBufferSize, 'a'));
  ASSERT_EQ(write(s[1], "c", 1), 1);
  EXPECT_EQ(Receive(1, 10), "c");  // the dropped bytes never come back
  close(s[1]);
}

TEST_F(SerialPortTest, SendNeverWaitsForASlowLine) {
  int s[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, s), 0);
  // A small send buffer makes the line fill up after a few screens.
  int small = 4096;
  setsockopt(s[0], SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
  SetLine(1, "fd:" + std::to_string(s[0]));
  ASSERT_EQ(Open(1, 9600, 0, 1, 8), kOk);
  std::string screen(kBufferSize, 'x');
  int sent = 0;
  // Sends until something stays queued; 40 is only a bound in case that never happens.
  for (; sent < 40 && TransmitCount(1) == 0; ++sent) ASSERT_EQ(Send(1, screen), kOk);
  int left = TransmitCount(1);
  ASSERT_GT(left, 0);
  ASSERT_EQ(Send(1, screen), kOk);  // queued even when it does not fit
  // Nobody has read the other end yet, so none of the new screen can have left the queue.
  EXPECT_EQ(TransmitCount(1), left + kBufferSize);
  std::size_t total = static_cast<std::size_t>(sent + 1) * screen.size();
  std::string got;
  char buf[65536];
  while (got.size() < total) {
    ssize_t n = read(s[1], buf, sizeof buf);
    ASSERT_GT(n, 0);
    got.append(buf, static_cast<std::size_t>(n));
    // Called for its effect: it moves queued bytes on to the line. Without it, the blocking read
    // above would wait forever once the kernel's share was used up.
    TransmitCount(1);
  }
  EXPECT_EQ(got, std::string(total, 'x'));
  EXPECT_EQ(TransmitCount(1), 0);
  close(s[1]);
}

TEST_F(SerialPortTest, ALineHungUpBeforeOpenOpensWithoutCarrier) {
  // As a host leaves a stdio door whose caller has gone: the descriptor is
  // still open, the other side is not.
  Pty pty;
  // Named by descriptor, because the slave's path can no longer be opened once the master is
  // closed.
  SetLine(1, "fd:" + std::to_string(pty.slave));
  close(pty.master);
  pty.master = -1;
  ASSERT_EQ(Open(1, 9600, 0, 1, 8), kOk) << LastError();
  EXPECT_EQ(ModemStatus(1) & kCarrierDetect, 0);
  EXPECT_EQ(Send(1, "nobody"), kOk);
  EXPECT_EQ(Receive(1, 5), "");
  EXPECT_EQ(Close(1), kOk);
}

TEST_F(SerialPortTest, CarrierIsLostWhenTheLineHangsUp) {
  {
    Pty pty;
    SetLine(1, pty.path);
    ASSERT_EQ(Open(1, 9600, 0, 1, 8), kOk);
    close(pty.master);
    pty.master = -1;
    EXPECT_EQ(ModemStatus(1) & kCarrierDetect, 0) << "pty master closed";
    EXPECT_EQ(Close(1), kOk);
  }
  int p[2];
  ASSERT_EQ(pipe(p), 0);
  SetLine(1, "fd:" + std::to_string(p[0]));
  ASSERT_EQ(Open(1, 9600, 0, 1, 8), kOk);
  ASSERT_EQ(write(p[1], "k", 1), 1);
  close(p[1]);
  // Carrier is asked for before the waiting byte is taken, so the driver must notice the end of
  // the pipe and still hold on to the 'k'.
  EXPECT_EQ(ModemStatus(1) & kCarrierDetect, 0) << "pipe writer closed";
  EXPECT_EQ(Receive(1, 5), "k");  // what came before the hang-up is kept
  EXPECT_EQ(Close(1), kOk);
  close(p[0]);
  int s[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, s), 0);
  SetLine(1, "fd:" + std::to_string(s[0]));
  ASSERT_EQ(Open(1, 9600, 0, 1, 8), kOk);
  close(s[1]);
  EXPECT_EQ(Send(1, "lost"), kOk);  // no SIGPIPE ends the door
  EXPECT_EQ(ModemStatus(1) & kCarrierDetect, 0) << "socket peer closed";
  close(s[0]);
}

TEST_F(SerialPortTest, SuspendedLineIsLeftAlone) {
  Pty pty;
  SetLine(1, pty.path);
  ASSERT_EQ(Open(1, 9600, 0, 1, 8), kOk);
  ASSERT_EQ(Send(1, "before"), kOk);
  ASSERT_EQ(Suspend(1), kOk);
  EXPECT_EQ(pty.ReadAll(), "before");  // queued bytes go out before a child runs
  // A child inherits the descriptor and expects ordinary blocking reads, so Suspend must clear the
  // flag and Resume set it again.
  EXPECT_EQ(fcntl(Descriptor(1), F_GETFL) & O_NONBLOCK, 0);
  ASSERT_EQ(write(pty.master, "zz", 2), 2);
  // Gives the bytes time to cross the pty, so that a count of 0 means they were left alone and not
  // that they were late.
  usleep(20000);
  EXPECT_EQ(ReceiveCount(1), 0);  // the child's input, not the door's
  ASSERT_EQ(Resume(1), kOk);
  EXPECT_NE(fcntl(Descriptor(1), F_GETFL) & O_NONBLOCK, 0);
  EXPECT_EQ(ReceiveCountAfterWait(1, 2), 2);
  // 9 is a valid port number, so the answer is that it is not open, not that the port is bad.
  EXPECT_EQ(Suspend(9), kNotOpen);
}

// A child may leave the terminal as it liked it (cooked, or reads that
// return at once with nothing); the door takes its own settings back.
TEST_F(SerialPortTest, ResumeTakesTheLineBackFromAChild) {
  Pty pty;
  SetLine(1, pty.path);
  ASSERT_EQ(Open(1, 19200, kParityNone, 1, 8), kOk);
  ASSERT_EQ(SetCtsFlow(1, true), kOk);
  ASSERT_EQ(Suspend(1), kOk);
  // Plays the child through the test's own slave descriptor. Settings belong to the terminal, not
  // the descriptor, so the door's line changes with them.
  termios child;
  tcgetattr(pty.slave, &child);
  child.c_lflag |= ICANON | ECHO;
  child.c_cflag &= ~CRTSCTS;
  child.c_cc[VMIN] = 0;
  cfsetspeed(&child, B1200);
  tcsetattr(pty.slave, TCSANOW, &child);
  ASSERT_EQ(Resume(1), kOk);
  termios t;
  tcgetattr(pty.master, &t);
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
  // Flow control was switched on after Open, so Resume has to bring back the latest settings and
  // not just those Open made.
  EXPECT_NE(t.c_cflag & CRTSCTS, 0u);
  EXPECT_EQ(cfgetospeed(&t), static_cast<speed_t>(B19200));
  EXPECT_NE(ModemStatus(1) & kCarrierDetect, 0);
}

// Reads that return nothing (VMIN 0) are no hang-up while the terminal is up.
TEST_F(SerialPortTest, AnEmptyReadOnALiveTerminalIsNoHangUp) {
  Pty pty;
  SetLine(1, pty.path);
  ASSERT_EQ(Open(1, 9600, kParityNone, 1, 8), kOk);
  termios t;
  tcgetattr(pty.slave, &t);
  // Set after Open so that it replaces the driver's own value. A read with no input then returns
  // 0, the same result an end of file gives.
  t.c_cc[VMIN] = 0;
  tcsetattr(pty.slave, TCSANOW, &t);
  // Makes the driver meet that empty read before carrier is checked.
  EXPECT_EQ(ReceiveCount(1), 0);
  EXPECT_NE(ModemStatus(1) & kCarrierDetect, 0);
}

}  // namespace
}  // namespace door::serial
