/*
 * Tests ProbeAll against loopback sockets that greet at once, late or not at all, refuse, or leave
 * a connection unmade. The helper Probe gathers the outcomes by target and checks that each target
 * is reported exactly once. The tests then look at the result and its reason, at how many
 * connections are open together, and at the time limit for connecting.
 */
#include "admin/probe.h"

#include <gtest/gtest.h>

#include "admin/probe_board_for_test.h"

namespace admin {
namespace {

std::vector<ProbeOutcome> Probe(const std::vector<ProbeTarget>& targets, int parallel,
                                milliseconds timeout) {
  // Filled in advance, so that a target ProbeAll fails to report shows up as "not done".
  std::vector<ProbeOutcome> got(targets.size(), {ProbeResult::kFailed, "not done"});
  std::vector<int> calls(targets.size());
  ProbeAll(targets, parallel, timeout, [&](std::size_t i, const ProbeOutcome& o) {
    got[i] = o;
    ++calls[i];
  });
  for (int n : calls) EXPECT_EQ(n, 1);
  return got;
}

TEST(ProbeTest, TellsEachKindOfBoardApart) {
  LoopbackBoard telnet("\xff\xfd\x18", milliseconds(0));
  LoopbackBoard ssh("SSH-2.0-OpenSSH_9.2\r\n", milliseconds(0));
  LoopbackBoard late("Welcome\r\n", milliseconds(200));
  LoopbackBoard tooLate("Welcome\r\n", milliseconds(3000));
  LoopbackBoard silent("", milliseconds(0));
  const int closed = BoundSocket(-1);  // bound, never listening: refused
  const struct {
    ProbeTarget target;
    ProbeResult result;
    const char* reason;
  } cases[] = {
      {{"127.0.0.1", telnet.port()}, ProbeResult::kAnswers, ""},
      {{"localhost", ssh.port()}, ProbeResult::kAnswers, ""},  // looked up by name
      {{"127.0.0.1", late.port()}, ProbeResult::kAnswers, ""},
      {{"127.0.0.1", tooLate.port()}, ProbeResult::kNoGreeting, "no greeting"},
      {{"127.0.0.1", silent.port()}, ProbeResult::kNoGreeting, "no greeting"},
      {{"127.0.0.1", PortOf(closed)}, ProbeResult::kRefused, "connection refused"},
  };
  std::vector<ProbeTarget> targets;
  for (const auto& c : cases) targets.push_back(c.target);
  // With a limit of 1000 ms the greeting after 200 ms counts and the one after 3000 ms does not.
  const auto got = Probe(targets, 3, milliseconds(1000));
  ::close(closed);
  for (std::size_t k = 0; k < targets.size(); ++k) {
    EXPECT_EQ(got[k].result, cases[k].result) << k << " " << got[k].reason;
    EXPECT_EQ(got[k].reason, cases[k].reason) << k;
  }
  EXPECT_EQ(telnet.received() + ssh.received() + late.received() + silent.received(), 0)
      << "a probe sends nothing";
}

TEST(ProbeTest, HoldsAtMostParallelConnections) {
  LoopbackBoard silent("", milliseconds(0));
  std::vector<ProbeTarget> targets(9, {"127.0.0.1", silent.port()});
  const auto got = Probe(targets, 4, milliseconds(200));
  for (const ProbeOutcome& o : got) EXPECT_EQ(o.reason, "no greeting");
  // Nine targets and four at a time: fewer than four at once fails as well as more, so the test
  // also proves that probes run side by side.
  EXPECT_EQ(silent.mostAtOnce(), 4);
}

TEST(ProbeTest, AConnectionThatIsNeverMadeTimesOut) {
  // A listener whose queue is full drops the next connection's SYN.
  const int full = BoundSocket(0);
  std::vector<int> fillers;
  ProbeOutcome got{ProbeResult::kFailed, ""};
  // How many connections the queue takes is up to the system, so one filler is added per round
  // until a probe times out, eight at the most.
  for (int k = 0; k < 8 && got.result != ProbeResult::kTimedOut; ++k) {
    // Non-blocking, since a connect that finds the queue full would otherwise hold up the test.
    fillers.push_back(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0));
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    at.sin_port = htons(PortOf(full));
    ::connect(fillers.back(), reinterpret_cast<sockaddr*>(&at), sizeof at);
    got = Probe({{"127.0.0.1", PortOf(full)}}, 1, milliseconds(300))[0];
  }
  for (int fd : fillers) ::close(fd);
  ::close(full);
  EXPECT_EQ(got.result, ProbeResult::kTimedOut) << got.reason;
  EXPECT_EQ(got.reason, "timed out");
}

}  // namespace
}  // namespace admin
