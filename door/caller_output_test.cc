// What the caller receives from the output operations, through the real
// line driver on one end of a socket pair.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "door/door_clock.h"
#include "door/door_state.h"
#include "door/input.h"
#include "door/line/caller_line.h"
#include "door/output.h"
#include "door/session.h"

namespace door {
namespace {

class CallerOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartFreshSession();
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds_), 0);
    setenv("DOOR_COM1", ("fd:" + std::to_string(fds_[0])).c_str(), 1);
    std::string shown, reason;
    ASSERT_EQ(Line().Open({.BaudRate = 38400, .PortNumber = 1}, &shown, &reason),
              LineOpenResult::kOpen)
        << reason;
    CallerInfo& d = Door();
    d.Graphics = 1;
    Time().LogoffMinute = 100000;  // no time warnings
    ForgetCallerColour();
  }
  void TearDown() override {
    Line().Close();
    close(fds_[1]);
    unsetenv("DOOR_COM1");
    StartFreshSession();
  }
  // Everything the caller has been sent so far, once a wait hands it over.
  std::string Received() {
    FlushCaller();
    return OnTheLine();
  }
  std::string OnTheLine() {
    std::string out;
    char buf[4096];
    pollfd fd{fds_[1], POLLIN, 0};
    while (poll(&fd, 1, 50) > 0) {
      ssize_t n = read(fds_[1], buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, static_cast<std::size_t>(n));
    }
    return out;
  }

  int fds_[2] = {-1, -1};
};

TEST_F(CallerOutputTest, ColourCodesBecomeAnsiOnlyForAnAnsiCaller) {
  PrintLine("@X1FHi@X07 there", 0, 0, kKeepColour);
  EXPECT_EQ(Received(), "\x1b[1;37;44mHi\x1b[0;37;40m there");
  Door().Graphics = 0;
  PrintLine("@X1FHi@X07 there", 0, 1, 12);
  EXPECT_EQ(Received(), "Hi there\r\n");
}

TEST_F(CallerOutputTest, LinesGoInBatchesAndAllBeforeAWait) {
  PrintLine("first", 0, 1, 7);
  EXPECT_EQ(OnTheLine(), "");
  IdleWait(0);
  EXPECT_EQ(OnTheLine(), "\x1b[0;37;40mfirst\r\n");
  const std::string line(100, 'x');
  for (int i = 0; i < 330; ++i) PrintLine(line, 0, 0, 7);  // past one batch
  EXPECT_GE(OnTheLine().size(), 32u * 1024);
}

TEST_F(CallerOutputTest, AColourIsSentOnlyWhenItChanges) {
  PrintLine("a", 0, 0, 14);
  PrintLine("@X0Eb", 0, 0, 14);
  EXPECT_EQ(Received(), "\x1b[1;33;40mab");
  // Raw sequences in a text leave the caller's colour unknown.
  PrintText("\x1b[0m", 0);
  PrintLine("c", 0, 0, 14);
  EXPECT_EQ(Received(), "\x1b[0m\x1b[1;33;40mc");
  ForgetCallerColour();
  SetColour(14, 0);
  EXPECT_EQ(Received(), "\x1b[1;33;40m");
}

TEST_F(CallerOutputTest, MacrosActionsAndNewLinesKeepTheirPlace) {
  Door().UserName = "JOHN SMITH";
  PrintText("Hi @USER@!@BEEP@ x@@y @NOSUCH@z", 2);
  EXPECT_EQ(Received(), "Hi JOHN SMITH!\a xy z\r\n\r\n");
  ClearScreen();
  EXPECT_EQ(Received(), "\f\x1b[2J\x1b[H");  // VT-style terminals ignore the form feed
  EXPECT_EQ(LinesCounted(), 0);
  Door().Graphics = 0;  // a plain-text caller gets no escape sequence
  ClearScreen();
  EXPECT_EQ(Received(), "\f");
}

TEST_F(CallerOutputTest, TypedTextGoesAsTypedWithoutItsControls) {
  Door().UserName = "JOHN\x1b[2J";
  PrintVerbatim("x\x1b[2Jy@X1F@USER@\x7f", 0, kKeepColour);
  PrintText("@USER@", 0);  // a field expanded by a macro is written the same way
  EXPECT_EQ(Received(), "x?[2Jy@X1F@USER@?JOHN?[2J");
}

TEST_F(CallerOutputTest, TextLongerThanTheTransmitBufferArrivesWhole) {
  std::string big(3 * CallerLine::kBufferSize + 100, 'x');
  for (std::size_t i = 0; i < big.size(); i += 97) big[i] = 'y';
  std::string got;
  std::thread reader([&] {
    while (got.size() < big.size()) got += Received();
  });
  PrintText(big, 0);
  reader.join();
  EXPECT_EQ(got, big);
}

// A warning that comes due with a centred line goes first, on its own
// lines; the line keeps its colour and its centre.
TEST_F(CallerOutputTest, ACentredLineIsCentredAfterAWarning) {
  Time().LogoffMinute = StartDoorClock() + 5;
  Time().WarningLevel = 0;
  Received();
  CenterText("@X0AHello");
  PrintLine("Hello", 0, 1, 10);
  const std::string got = Received();
  const std::size_t warning = got.find("You have 5 minutes remaining.");
  ASSERT_NE(warning, std::string::npos) << got;
  EXPECT_NE(got.find(AnsiColour(10, 0) + std::string(36, ' ') + "Hello", warning),
            std::string::npos)
      << got;
}

TEST_F(CallerOutputTest, LocalModeSendsNothing) {
  Line().Close();  // a local caller has no line
  PrintLine("@X1Fquiet", 1, 1, 12);
  ClearScreen();
  EXPECT_EQ(Received(), "");
}

}  // namespace
}  // namespace door
