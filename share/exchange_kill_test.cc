// A share killed at any moment loses nothing: the next run finishes the
// exchange, List.dat and LIST.STA match, every advertisement stays with
// its board, every received board is there once and every change made
// here goes out.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>

#include "common/board_state.h"
#include "common/list_file.h"
#include "common/list_journal.h"
#include "common/scratch_dir_for_test.h"
#include "door/text.h"
#include "share/exchange.h"
#include "share/packet.h"
#include "share/sbl_entry.h"

namespace share {
namespace {

using bbs::ScratchDir;
namespace fs = std::filesystem;

// 2026-12-24T10:00:00Z, later than the stamps Arrives puts on its entries, so no received board is
// dated ahead of the exchange.
constexpr std::time_t kNow = 1798106400;
// Local boards, with the 50 still unsent among them, and the boards the second packet brings.
constexpr int kLocal = 150, kIncoming = 500;

FtnConfig Config() {
  FtnConfig c;
  ParseAddress("21:1/100.1", &c.address);
  ParseAddress("21:1/100", &c.host);
  c.password = "pw";
  c.echoTag = "BFOLIO";
  c.inbound = "point";
  c.outbound = "tosser";
  return c;
}

bbs::BbsRecord Board(const std::string& name, int advert) {
  bbs::BbsRecord r;
  r.Clear();
  r.BbsName = name;
  r.Owner = "Sam";
  r.BbsNumber = "555-0100";
  r.HasAdvert = advert;
  return r;
}

// A packet from 21:1/200.1 with a delete of "Gone" and `adds` new boards.
void Arrives(int adds, bool gone, std::time_t when) {
  // With `gone` false the first message is instead the entry that creates "Gone", so one helper
  // serves both the setup and the packet under test. The packet's name is fixed: a second call
  // needs the first packet to have been taken, or it overwrites it.
  Sender s;
  ParseAddress("21:1/200.1", &s.from);
  s.to = Config().address;
  s.echoTag = "BFOLIO";
  s.now = when;
  Packet p;
  p.from = Config().host;
  p.to = Config().address;
  p.password = "pw";
  bbs::BbsRecord r = Board("Gone", 0);
  r.Owner = "Jane";
  p.messages.push_back(gone ? RemoveMessage("Gone", "Jane", &s)
                            : EntryMessage(r, "2026-12-01T00:00:00Z", "2026-12-01T00:00:00Z", &s));
  for (int i = 0; i < adds; ++i) {
    r.BbsName = "R" + std::to_string(i);
    p.messages.push_back(EntryMessage(r, "2026-12-02T00:00:00Z", "2026-12-02T00:00:00Z", &s));
  }
  fs::create_directories("point");
  ScratchDir::Put("point/00000001.out", WritePacket(p, when));
}

// Writes a board straight into the list, as if made at this door. The advertisement holds the
// board's own name, so Check can tell whose file it is after records have moved.
void Append(long position, const bbs::BbsRecord& board) {
  bbs::ListFile list;
  std::string error;
  bbs::BbsRecord r = board;
  r.RecordNumber = static_cast<int>(position);
  ASSERT_TRUE(list.Open(&error) && list.Write(position, r, &error) && list.Flush(&error)) << error;
  if (r.HasAdvert)
    ScratchDir::Put(bbs::AdvertName(static_cast<int>(position)),
                    "ad " + door::TrimText(r.BbsName.view()));
}

// The door directory before the exchange that is killed: local boards with
// advertisements around a received "Gone", and the packet that deletes
// Gone and brings kIncoming boards; the last 50 local boards never sent.
void Prepare() {
  fs::create_directory("tosser");
  for (int i = 1; i <= 100; ++i) Append(i, Board("L" + std::to_string(i), 1));
  Arrives(0, false, kNow - 100);
  ExchangeReport report;
  std::string error;
  ASSERT_TRUE(Exchange(Config(), kNow - 100, &report, &error)) << error;
  // Gone took record 101 in the first exchange, so L101 goes to record 102 and L150 to 151.
  // Deleting Gone then moves these 50 boards and their advertisements down by one, which gives a
  // kill something to leave half done.
  for (int i = 101; i <= kLocal; ++i) Append(i + 1, Board("L" + std::to_string(i), 1));
  Arrives(kIncoming, true, kNow);
}

// The state that must hold whether or not the exchange was interrupted; `kill` is -1 for the run
// left to finish.
void Check(int kill) {
  SCOPED_TRACE("after kill " + std::to_string(kill));
  std::map<std::string, int> seen;
  bbs::ListFile list;
  std::string error;
  ASSERT_TRUE(list.Open(&error)) << error;
  bbs::BbsRecord r;
  long n = 1;
  for (; list.Read(n, &r, &error) && r.RecordNumber != 0; ++n) {
    const std::string name = door::TrimText(r.BbsName.view());
    ++seen[name];
    ASSERT_EQ(r.RecordNumber, n);
    if (r.HasAdvert) {
      ASSERT_EQ(ScratchDir::Slurp(bbs::AdvertName(static_cast<int>(n))), "ad " + name);
    }
  }
  // The loop leaves n one past the last board, so n - 1 is their number: 150 local and 500
  // received, with no empty slot before the end.
  EXPECT_EQ(n - 1, kLocal + kIncoming);
  EXPECT_EQ(seen.count("Gone"), 0u);
  for (const auto& [name, count] : seen) ASSERT_EQ(count, 1) << name;
  std::vector<bbs::BoardState> states;
  ASSERT_TRUE(bbs::ReadStates(bbs::kStateName, &states, &error)) << error;
  int listed = 0;
  for (const auto& s : states) listed += s.standing == bbs::Standing::kListed;
  EXPECT_EQ(listed, kLocal + kIncoming);
  // Every board made here went out at least once, in whole packets.
  std::map<std::string, int> sent;
  for (const auto& e : fs::directory_iterator("tosser")) {
    ASSERT_EQ(e.path().extension(), ".pkt");
    Packet p;
    ASSERT_TRUE(ReadPacket(ScratchDir::Slurp(e.path()), &p, &error)) << error;
    // Counts distinct subjects, not messages: a kill between leaving the packet and saving the
    // sent marks makes the next run send the same boards again, which is allowed.
    for (const auto& m : p.messages) ++sent[m.subject];
  }
  EXPECT_EQ(sent.size(), static_cast<std::size_t>(kLocal));
  for (const char* gone :
       {bbs::kJournalName, bbs::kRebuildName, bbs::kStateRebuildName, bbs::kJournalAsideName})
    EXPECT_FALSE(fs::exists(gone)) << gone;
  EXPECT_FALSE(fs::exists("point/00000001.out"));
}

// One uninterrupted exchange is timed first. Then each round prepares a fresh directory, kills an
// exchange at a random moment, runs another to its end and checks the result. The seed is shown on
// failure, though the timing of the processes still varies between runs.
TEST(ExchangeKill, AKillAtAnyMomentLosesNothing) {
  const int kKills = 10;
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  auto start = [] {
    const pid_t child = fork();
    if (child == 0) {
      ExchangeReport report;
      std::string error;
      // _exit ends the child without running the exit handlers and destructors it inherited, which
      // belong to the parent's test and its scratch directory.
      _exit(Exchange(Config(), kNow, &report, &error) ? 0 : 1);
    }
    return child;
  };
  std::chrono::microseconds span;
  {
    ScratchDir dir;
    Prepare();
    const auto begun = std::chrono::steady_clock::now();
    int status = 0;
    waitpid(start(), &status, 0);
    ASSERT_EQ(status, 0);
    span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 begun);
    Check(-1);
  }
  for (int k = 0; k < kKills; ++k) {
    ScratchDir dir;
    Prepare();
    const pid_t child = start();
    // The range reaches a tenth beyond the measured time, so a span of 200000 microseconds allows
    // delays up to 220000. Some kills can thus fall after the commit or after the child has
    // finished.
    std::uniform_int_distribution<long> when(0, span.count() * 11 / 10);
    usleep(static_cast<useconds_t>(when(random)));
    // A child that has already ended stays a zombie until the waitpid below, so its process id
    // cannot have passed to another process.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    ExchangeReport report;
    std::string error;
    // The recovering run is the same call with a later clock, not a special repair, and it has to
    // succeed at once.
    ASSERT_TRUE(Exchange(Config(), kNow + 60, &report, &error)) << error;
    Check(k);
  }
}

}  // namespace
}  // namespace share
