/*
 * Drives a CallerLine over a real socket pair: the fixture names one end in DOOR_COM1, Open finds
 * it there as port 1, and the test plays the caller on the other end. The cases cover a local
 * line, a round trip that ends in a hang-up, and opens that fail.
 */
#include "door/line/caller_line.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "door/line/port_table.h"

namespace door {
namespace {

// The caller's end of a socket pair; the line is the other end, "fd:N".
class CallerLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds_), 0);
    setenv("DOOR_COM1", ("fd:" + std::to_string(fds_[0])).c_str(), 1);
  }
  void TearDown() override {
    // Close comes before the descriptor goes, and as an fd: line is not owned, the fixture still
    // has to close fds_[0] itself.
    line_.Close();
    // The handed-over name is kept outside line_, so fd:999 from the last test would outlive the
    // fixture.
    serial::SetHandedLine(1, "");
    if (fds_[1] >= 0) close(fds_[1]);
    close(fds_[0]);
    unsetenv("DOOR_COM1");
  }
  void Open() {
    std::string shown, reason;
    // DataBits stays 0, which Open takes as 8 bits without parity; only 7 selects even parity.
    ASSERT_EQ(line_.Open({.BaudRate = 38400, .PortNumber = 1}, &shown, &reason),
              LineOpenResult::kOpen)
        << reason;
  }
  std::string CallerReads() {
    std::string out;
    char buf[256];
    pollfd fd{fds_[1], POLLIN, 0};
    // Fifty milliseconds without a byte end the reading, so silence yields an empty string.
    while (poll(&fd, 1, 50) > 0) {
      ssize_t n = read(fds_[1], buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
  }
  // The key the line gives once the caller's byte has arrived.
  std::string ReceiveWhenThere() {
    line_.WaitReadable(1000, true, {});
    int refused = 0;
    std::string key = line_.Receive(&refused);
    EXPECT_EQ(refused, 0);
    return key;
  }

  CallerLine line_;
  int fds_[2] = {-1, -1};
};

TEST_F(CallerLineTest, ALineNeverOpenedIsTheConsole) {
  std::string shown, reason;
  EXPECT_EQ(line_.Open({.Local = true}, &shown, &reason), LineOpenResult::kLocal);
  EXPECT_TRUE(line_.IsLocal());
  EXPECT_TRUE(line_.Carrier());
  EXPECT_TRUE(line_.Send("nobody hears this"));
  EXPECT_EQ(line_.Descriptor(), -1);
  EXPECT_FALSE(line_.HasInput());
  EXPECT_EQ(CallerLine::NameFor({.Local = true}), "");
  EXPECT_EQ(CallerReads(), "");
}

TEST_F(CallerLineTest, SendsAndReceivesUntilTheCarrierGoes) {
  Open();
  EXPECT_FALSE(line_.IsLocal());
  EXPECT_EQ(line_.Descriptor(), fds_[0]);
  ASSERT_TRUE(line_.Send("hello\r\n"));
  EXPECT_EQ(CallerReads(), "hello\r\n");
  ASSERT_EQ(write(fds_[1], "y", 1), 1);
  EXPECT_EQ(ReceiveWhenThere(), "y");
  EXPECT_TRUE(line_.Carrier());

  close(fds_[1]);  // the caller hangs up
  fds_[1] = -1;
  EXPECT_FALSE(line_.Carrier());
  line_.MarkGone();
  EXPECT_TRUE(line_.IsLocal());  // nothing more goes to the line
  // Send reports success without writing, as it does for any local line.
  EXPECT_TRUE(line_.Send("lost"));
}

// The driver's numbers reach the sysop's screen; the reason names the line.
TEST_F(CallerLineTest, AFailedOpenShowsTheDriversNumber) {
  // Port 17 fails in the driver's open; the second case fails earlier, because both options are
  // non-zero and the pair is set before the port is opened.
  struct Case {
    LineState state;
    LineOpenResult result;
    std::string shown, reason;
  } cases[] = {
      {{.BaudRate = 38400, .PortNumber = 17},
       LineOpenResult::kPortNotOpened,
       "Error -1 opening comm port",
       "port 17 is not 1 to 16"},
      {{.BaudRate = 38400, .PortNumber = 1, .IrqOption = 16, .AddressOption = 0x3F8},
       LineOpenResult::kBadIrqAddress,
       "Not able to set new IRQ and Address",
       "IRQ 16 is not 0 to 15"},
  };
  for (const Case& c : cases) {
    std::string shown, reason;
    EXPECT_EQ(line_.Open(c.state, &shown, &reason), c.result) << c.shown;
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(reason, c.reason);
    EXPECT_TRUE(line_.IsLocal());
  }
  std::string shown, reason;
  // DOOR_COM1 still names an open socket, so this failure shows that the handed line is used in
  // its place.
  EXPECT_EQ(
      line_.Open({.BaudRate = 38400, .PortNumber = 1, .HandedLine = "fd:999"}, &shown, &reason),
      LineOpenResult::kPortNotOpened);
  EXPECT_EQ(shown, "Error -9 opening comm port");
  EXPECT_EQ(reason, "descriptor 999 is not open");
}

}  // namespace
}  // namespace door
