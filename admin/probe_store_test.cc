/*
 * Runs the probe, list and prune commands through Admin() on a list and state file written for
 * each test, then reads the files back. The first test probes real loopback sockets and checks how
 * results add up on each board's line. The second needs no network: it writes results with chosen
 * ages, so that each board is stale or not for a different reason. Both also check what must stay
 * untouched, byte for byte where a command has to leave a file alone.
 */
#include "admin/probe_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "admin/admin_for_test.h"
#include "admin/probe_board_for_test.h"
#include "door/text.h"

namespace admin {
namespace {

// The time in the form the state file uses, in UTC. It is taken before the command runs, so the
// age the command sees is at least `days` full days.
std::string DaysAgo(int days) {
  const std::time_t t = std::time(nullptr) - static_cast<std::time_t>(days) * 86400;
  std::tm utc{};
  ::gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// The creator has to be the one the test's boards carry, since a line is matched by name and
// creator together. An empty `created` gives a board that never answered no age at all.
bbs::BoardState Line(const char* name, std::optional<bbs::ProbeResult> probe,
                     std::string created = "") {
  bbs::BoardState s;
  s.name = name;
  s.creator = "JOHN SMITH";
  s.created = std::move(created);
  s.probe = std::move(probe);
  return s;
}

// The read is called without a list for skipped lines; a failure shows as a failed expectation,
// not as a stop.
std::vector<bbs::BoardState> States() {
  std::vector<bbs::BoardState> states;
  std::string error;
  EXPECT_TRUE(bbs::ReadStates(bbs::kStateName, &states, &error)) << error;
  return states;
}

TEST(ProbeStoreTest, CountsEachProbeOnTheBoardsLineAndLosesNoLine) {
  ScratchDir dir;
  LoopbackBoard up("\xff\xfb\x01", milliseconds(0));
  // The socket is bound but does not listen, so connections to its port are refused. It stays open
  // through both probes so that no other program can take the port.
  const int closed = BoundSocket(-1);
  const std::string upAt = "127.0.0.1:" + std::to_string(up.port());
  const std::string downAt = "127.0.0.1:" + std::to_string(PortOf(closed));
  WriteList({Board(1, "Up", "", upAt.c_str()), Board(2, "Down", "", downAt.c_str()),
             Board(3, "Phone", "555")});
  // A line that matches no board of the list. The probe rewrites the whole file, and this line
  // must come through.
  bbs::BoardState other = Line("Elsewhere", std::nullopt);
  other.origin = "21:1/200";
  std::string error;
  ASSERT_TRUE(bbs::WriteStates(bbs::kStateName, {other}, &error)) << error;
  // One board that does not answer is enough for the failed status, yet the results are stored.
  // The second run has to count on the lines the first one made.
  EXPECT_EQ(Admin({"probe", "--timeout", "2"}).status, kExitFailed);
  EXPECT_EQ(Admin({"probe", "--timeout", "2"}).status, kExitFailed);
  ::close(closed);
  const auto states = States();
  // The line from before, then one each for Up and Down. Phone has no address and gets no line.
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[0].name, "Elsewhere");  // kept as it was
  EXPECT_FALSE(states[0].probe);
  const bbs::BoardState& a = states[1];
  EXPECT_EQ(a.name, "Up");
  EXPECT_EQ(a.creator, "JOHN SMITH");
  EXPECT_EQ(a.digest, "");  // never sent
  ASSERT_TRUE(a.probe);
  EXPECT_EQ(a.probe->attempts, 2);
  EXPECT_EQ(a.probe->successes, 2);
  EXPECT_EQ(a.probe->lastFailure, "");
  // Twenty characters are the length of a time such as 2026-01-31T12:00:00Z.
  EXPECT_EQ(a.probe->lastAnswered.size(), 20u) << a.probe->lastAnswered;
  const bbs::BoardState& b = states[2];
  ASSERT_TRUE(b.probe);
  EXPECT_EQ((std::pair{b.probe->attempts, b.probe->successes}), (std::pair{2L, 0L}));
  EXPECT_EQ(b.probe->lastAnswered, "");
  EXPECT_EQ(b.probe->failureReason, "connection refused");

  // A line the file cannot read stops the write: nothing of the file is lost.
  const std::string text = ScratchDir::Slurp(bbs::kStateName) + "not json\n";
  ScratchDir::Put(bbs::kStateName, text);
  Result r = Admin({"probe", "--timeout", "2"});
  EXPECT_EQ(r.status, kExitFailed);
  // The file held three lines, so the one added is the fourth.
  EXPECT_NE(r.err.find("LIST.STA line 4"), std::string::npos) << r.err;
  EXPECT_EQ(ScratchDir::Slurp(bbs::kStateName), text);
}

TEST(ProbeStoreTest, StaleBoardsAreListedAndPrunedWithTheirFilesAndLines) {
  ScratchDir dir;
  WriteConfig();
  // The last answer is 40 days old and the last failure one day old: stale for 30 days, not for
  // 41.
  const bbs::ProbeResult failing{DaysAgo(40), DaysAgo(1), "no greeting", 9, 4};
  std::vector<bbs::BbsRecord> boards = {
      Board(1, "Dead", "", "dead.example.net"),          // answered 40 days ago, fails since
      Board(2, "Alive", "", "alive.example.net"),        // answered 2 days ago
      Board(3, "Never", "", "never.example.net"),        // never answered, line 40 days old
      Board(4, "Young", "", "young.example.net"),        // never answered, line 2 days old
      Board(5, "Dial Up", "555-0100"),                   // no address: never stale
      Board(6, "Unprobed", "", "unprobed.example.net"),  // no results
      Board(7, "Last", "", "last.example.net"),
  };
  // Boards 1, 3 and 7 are marked as having an advertisement. Board 6 is not, but a file for it is
  // made below, and it must move with its board all the same.
  for (int k : {0, 2, 6}) boards[k].HasAdvert = 1;
  WriteList(boards);
  // The door opens a screen by its name in any case, so the prune moves
  // and removes every such spelling, as the delete does.
  for (const char* name : {"AD_1", "ad_3", "ad_6", "AD_7"}) ScratchDir::Put(name, name);
  // No answer ever, so the age of such a board comes from its line's creation time: 40 days for
  // Never, 2 for Young.
  const bbs::ProbeResult never{"", DaysAgo(1), "connection refused", 3, 0};
  std::string error;
  // Dial Up has the same failing results as Dead and differs only in having no address. Last has a
  // line without results, and Unprobed has no line.
  ASSERT_TRUE(bbs::WriteStates(
      bbs::kStateName,
      {Line("Dead", failing), Line("Alive", bbs::ProbeResult{DaysAgo(2), DaysAgo(3), "x", 2, 1}),
       Line("Never", never, DaysAgo(40)), Line("Young", never, DaysAgo(2)),
       Line("Dial Up", failing), Line("Last", std::nullopt)},
      &error))
      << error;
  const std::string listed = ScratchDir::Slurp("List.dat");
  const std::string dead = "    1  Dead  dead.example.net  last answered ";
  const std::string gone =
      "    3  Never  never.example.net  last answered never (connection "
      "refused, ";

  Result l = Admin({"list", "--stale", "30"});
  ASSERT_EQ(l.status, kExitOk) << l.err;
  EXPECT_EQ(l.out.find(dead), 0u) << l.out;
  // The line break inside the searched text shows that Never follows Dead directly, with no other
  // board between them.
  EXPECT_NE(l.out.find("(40 days ago)\n" + gone), std::string::npos) << l.out;
  // Dead and Never are both 40 days old, one short of this limit.
  EXPECT_EQ(Admin({"list", "--stale", "41"}).out, "No board is stale.\n");

  Result dry = Admin({"prune", "--stale", "30"});
  EXPECT_NE(dry.out.find("would delete " + dead), std::string::npos) << dry.out;
  EXPECT_NE(dry.out.find("2 stale boards; prune --yes deletes them\n"), std::string::npos);
  // Without --yes the list must be the same bytes as before.
  EXPECT_EQ(ScratchDir::Slurp("List.dat"), listed);

  Result p = Admin({"prune", "--stale=30", "--yes"});
  ASSERT_EQ(p.status, kExitOk) << p.err;
  EXPECT_NE(p.out.find("2 boards deleted\n"), std::string::npos) << p.out;
  const auto left = ReadList();
  ASSERT_EQ(left.size(), 5u);
  const char* names[] = {"Alive", "Young", "Dial Up", "Unprobed", "Last"};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(door::TrimText(left[k].BbsName.view()), names[k]);
    EXPECT_EQ(left[k].RecordNumber, k + 1);
  }
  // Each file's text is the name it was made with, so the text tells where a file came from. With
  // 1 and 3 gone, board 7 becomes 5 and board 6 becomes 4.
  EXPECT_EQ(ScratchDir::Slurp("AD_5"), "AD_7");  // the last board's advert moved with it
  EXPECT_EQ(ScratchDir::Slurp("AD_4"), "ad_6");
  for (const char* name : {"AD_1", "ad_3", "AD_3", "ad_6", "AD_6", "AD_7"})
    EXPECT_FALSE(std::filesystem::exists(name)) << name;
  std::vector<std::string> kept;
  for (const auto& s : States()) kept.push_back(s.name);
  EXPECT_EQ(kept, (std::vector<std::string>{"Alive", "Young", "Dial Up", "Last"}));
  const std::string log = ScratchDir::Slurp("BFOLIO.LOG");
  EXPECT_NE(log.find("\tadmin\tSam Sysop\tdelete\t#1 Dead (pruned: stale for 30 days)"),
            std::string::npos)
      << log;
  // The log names a board by its number before the prune.
  EXPECT_NE(log.find("\t#3 Never (pruned"), std::string::npos) << log;
}

}  // namespace
}  // namespace admin
