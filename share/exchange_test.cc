/*
 * Runs whole exchanges in a scratch door directory and checks the files they leave. The helpers
 * write List.dat directly and build packets as another system would, so each test sets up its
 * folders, calls Exchange and then reads back the list, the states, the log and the folder
 * contents. Paths are relative, so a ScratchDir must be alive before a helper touches a file. The
 * "tosser" folder is made by the tests themselves, as its absence is one of the cases.
 */
#include "share/exchange.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/board_state.h"
#include "common/change_log.h"
#include "common/list_file.h"
#include "common/scratch_dir_for_test.h"
#include "door/text.h"
#include "share/bso.h"
#include "share/packet.h"
#include "share/sbl_entry.h"

namespace share {
namespace {

using bbs::ScratchDir;
namespace fs = std::filesystem;

constexpr std::time_t kNow = 1798106400;  // 2026-12-24T10:00:00Z

// The addresses, password and echo tag here are what a packet must carry to be accepted; Arrives
// uses the same password and address unless a test overrides them.
FtnConfig Config() {
  FtnConfig c;
  ParseAddress("21:1/100.1", &c.address);
  ParseAddress("21:1/100", &c.host);
  c.password = "secret";
  c.echoTag = "BFOLIO";
  c.inbound = "point";
  c.outbound = "tosser";
  c.origin = "Here";
  return c;
}

bbs::BbsRecord Board(const std::string& name, const std::string& owner) {
  bbs::BbsRecord r;
  r.Clear();
  r.BbsName = name;
  r.Owner = owner;
  r.BbsNumber = "(555)555-0100";
  r.MaxBaud = "2400";
  return r;
}

// Record numbers start at 1 and must match the position in the file, so the board at index 0 is
// written as record 1. It writes over the records from the first on and does not shorten a longer
// list.
void WriteList(const std::vector<bbs::BbsRecord>& boards) {
  bbs::ListFile list;
  std::string error;
  ASSERT_TRUE(list.Open(&error)) << error;
  for (std::size_t i = 0; i < boards.size(); ++i) {
    bbs::BbsRecord r = boards[i];
    r.RecordNumber = static_cast<int>(i + 1);
    ASSERT_TRUE(list.Write(static_cast<long>(i + 1), r, &error)) << error;
  }
  ASSERT_TRUE(list.Flush(&error)) << error;
}

// Stops at the first record numbered 0 or at the end of the file, so boards past a hole are not
// returned.
std::vector<std::string> Names() {
  std::vector<std::string> names;
  bbs::ListFile list;
  std::string error;
  EXPECT_TRUE(list.Open(&error)) << error;
  bbs::BbsRecord r;
  for (long n = 1; list.Read(n, &r, &error) && r.RecordNumber != 0; ++n)
    names.push_back(door::TrimText(r.BbsName.view()));
  return names;
}

// A sender at 21:1/200.1, a different system from the host 21:1/100 that hands over the packet.
// This lets a test tell a board's origin from the packet's sender.
Sender There() {
  Sender s;
  ParseAddress("21:1/200.1", &s.from);
  s.to = Config().address;
  s.echoTag = "BFOLIO";
  s.originText = "There";
  s.now = kNow;
  return s;
}

// A packet from the host to the door holding `messages`, left as the
// tosser leaves it: a .out in the point folder.
void ArrivesMessages(std::vector<PacketMessage> messages, const std::string& password = "secret",
                     const std::string& to = "21:1/100.1") {
  // The packet's name is fixed, so only one can wait at a time: a second call before an exchange
  // replaces the first.
  Packet p;
  p.from = Config().host;
  ParseAddress(to, &p.to);
  p.password = password;
  p.messages = std::move(messages);
  fs::create_directories("point");
  ScratchDir::Put("point/00000001.out", WritePacket(p, kNow));
}

// The same holding `boards`' entries as made at another system.
void Arrives(const std::vector<bbs::BbsRecord>& boards, const std::string& password = "secret",
             const std::string& to = "21:1/100.1") {
  Sender s = There();
  std::vector<PacketMessage> messages;
  for (const auto& b : boards)
    messages.push_back(EntryMessage(b, "2026-12-01T00:00:00Z", "2026-12-01T00:00:00Z", &s));
  ArrivesMessages(std::move(messages), password, to);
}

// A folder that does not exist counts as empty, so the count of 0 for "point" holds whether the
// exchange leaves the folder or not.
int Files(const std::string& folder) {
  int n = 0;
  if (fs::exists(folder))
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++n;
  return n;
}

TEST(Exchange, SendsBoardsMadeHereOnceAndMergesWhatArrives) {
  ScratchDir dir;
  fs::create_directory("tosser");
  WriteList({Board("Mine", "Sam")});
  Arrives({Board("Theirs", "Jane")});
  ExchangeReport report;
  std::string error;
  ASSERT_TRUE(Exchange(Config(), kNow, &report, &error)) << error;
  EXPECT_EQ(report.sent, 1);
  EXPECT_EQ(report.added, 1) << ScratchDir::Slurp(bbs::kLogName);
  // The received board is added after the local one, so Mine keeps its record.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Mine", "Theirs"}));
  EXPECT_EQ(Files("tosser"), 1);
  EXPECT_EQ(Files("point"), 0);  // taken and removed
  std::vector<bbs::BoardState> states;
  ASSERT_TRUE(bbs::ReadStates(bbs::kStateName, &states, &error)) << error;
  ASSERT_EQ(states.size(), 2u);
  // The origin is the address of the message's sender, 21:1/200.1, and not that of the host,
  // 21:1/100, named in the packet.
  EXPECT_EQ(states[1].origin, "21:1/200.1");

  // The second run must send neither Mine again nor Theirs back to the network, so the one packet
  // from the first run stays the only one.
  ExchangeReport again;
  ASSERT_TRUE(Exchange(Config(), kNow + 60, &again, &error)) << error;
  EXPECT_EQ(again.sent, 0);
  EXPECT_EQ(Files("tosser"), 1);
}

// A received board deleted at its origin takes its advertisement with it,
// and the boards after it take theirs down, under whatever spelling the
// door opens and whatever HasAdvert says.
TEST(Exchange, AdvertisementsFollowTheirBoardsWhenAReceivedBoardGoes) {
  ScratchDir dir;
  fs::create_directory("tosser");
  Arrives({Board("Theirs", "Jane")});
  ExchangeReport report;
  std::string error;
  ASSERT_TRUE(Exchange(Config(), kNow, &report, &error)) << error;
  bbs::BbsRecord mine = Board("Mine", "Sam");
  // Theirs took record 1 in the first exchange, so Mine is written by hand as record 2, right
  // behind the board about to go.
  mine.RecordNumber = 2;
  mine.HasAdvert = 0;  // out of step with its file
  bbs::ListFile list;
  ASSERT_TRUE(list.Open(&error) && list.Write(2, mine, &error) && list.Flush(&error)) << error;
  list.Close();
  // The two files differ in case on purpose. When Theirs goes, its AD_1 must be removed and ad_2
  // must become AD_1 for Mine, although Mine's record claims to have no advertisement.
  ScratchDir::Put("AD_1", "the screen Theirs left");
  ScratchDir::Put("ad_2", "Mine's screen");
  Sender s = There();
  ArrivesMessages({RemoveMessage("Theirs", "Jane", &s)});
  ASSERT_TRUE(Exchange(Config(), kNow + 60, &report, &error)) << error;
  EXPECT_EQ(Names(), (std::vector<std::string>{"Mine"}));
  EXPECT_EQ(ScratchDir::Slurp("AD_1"), "Mine's screen");
  EXPECT_FALSE(fs::exists("ad_2"));
}

// The "tosser" folder is missing in the first run. The exchange still returns true, since a packet
// that cannot be left is reported and not treated as an error, and the change stays unmarked until
// the second run sends it.
TEST(Exchange, ChangesStayQueuedWhileTheTosserCannotBeReached) {
  ScratchDir dir;
  WriteList({Board("Mine", "Sam")});
  ExchangeReport report;
  std::string error;
  ASSERT_TRUE(Exchange(Config(), kNow, &report, &error)) << error;
  EXPECT_EQ(report.sent, 0);
  ASSERT_FALSE(report.lines.empty());
  // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
  // rest of the message, which depends on the system, open.
  EXPECT_EQ(report.lines[0].rfind("not sent (queued for the next run): Cannot write tosser/", 0),
            0u)
      << report.lines[0];
  fs::create_directory("tosser");
  ASSERT_TRUE(Exchange(Config(), kNow + 60, &report, &error)) << error;
  EXPECT_EQ(report.sent, 1);
}

// One case fails on the password and the other on the point number alone. In both the file must
// leave the inbound folder, turn up once in bad/ and have its reason in the log.
TEST(Exchange, APacketThatIsNotForThisDoorChangesNothingAndIsKeptInBad) {
  struct Case {
    std::string password, to, why;
  } cases[] = {
      {"wrong", "21:1/100.1", "wrong packet password"},
      {"secret", "21:1/100.2", "addressed to 21:1/100.2, not to 21:1/100.1"},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    fs::create_directory("tosser");
    Arrives({Board("Theirs", "Jane")}, c.password, c.to);
    ExchangeReport report;
    std::string error;
    ASSERT_TRUE(Exchange(Config(), kNow, &report, &error)) << error;
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(report.badPackets, 1);
    EXPECT_EQ(Files("bad"), 1);
    EXPECT_EQ(Files("point"), 0);
    const std::string log = ScratchDir::Slurp(bbs::kLogName);
    EXPECT_NE(log.find("\trefuse\tpoint/00000001.out: " + c.why + "\n"), std::string::npos) << log;
  }
}

TEST(Exchange, AListWithAHoleIsLeftAloneUntilRepaired) {
  ScratchDir dir;
  fs::create_directory("tosser");
  // Three boards, so that the hole made below has a board on each side. The first run sends them
  // and records their states, without which a missing board could not be taken for a deleted one.
  WriteList({Board("One", "Sam"), Board("Two", "Sam"), Board("Three", "Sam")});
  ExchangeReport report;
  std::string error;
  ASSERT_TRUE(Exchange(Config(), kNow, &report, &error)) << error;
  ASSERT_EQ(report.sent, 3);
  // Record 2 becomes a hole: Three, past it, must not look deleted.
  bbs::ListFile list;
  bbs::BbsRecord zero;
  zero.Clear();
  ASSERT_TRUE(list.Open(&error) && list.Write(2, zero, &error) && list.Flush(&error)) << error;
  list.Close();
  const std::string states = ScratchDir::Slurp(bbs::kStateName);
  Arrives({Board("Theirs", "Jane")});
  ASSERT_TRUE(Exchange(Config(), kNow + 60, &report, &error)) << error;
  // The report is carried over from the first run, which already left a line in it, so the newest
  // line is the one to compare.
  EXPECT_EQ(report.lines.back(),
            "nothing sent or taken: List.dat is not sound; run bfolio-admin repair");
  // One packet is the first run's own. A second would mean that the boards from the hole on had
  // been announced as deleted.
  EXPECT_EQ(Files("tosser"), 1);
  EXPECT_EQ(ScratchDir::Slurp(bbs::kStateName), states);
  // The waiting packet stays where it is, so it can be merged once the list is repaired.
  EXPECT_EQ(Files("point"), 1);
}

TEST(Exchange, NothingIsTakenWhileTheMailerHoldsTheFolder) {
  ScratchDir dir;
  fs::create_directory("tosser");
  Arrives({Board("Theirs", "Jane")});
  ScratchDir::Put("point/00000001.bsy", "");  // a mailer's, fresh
  ExchangeReport report;
  std::string error;
  ASSERT_TRUE(Exchange(Config(), kNow, &report, &error)) << error;
  EXPECT_TRUE(Names().empty());
  // The two files are the packet and the mailer's flag: the exchange must neither take the one nor
  // remove the other. It still returns true, as a busy folder only means trying again later.
  EXPECT_EQ(Files("point"), 2);
  fs::remove("point/00000001.bsy");
  ASSERT_TRUE(Exchange(Config(), kNow, &report, &error)) << error;
  // With the flag gone, the same packet is merged by the next run, so the wait lost nothing.
  EXPECT_EQ(Names(), std::vector<std::string>{"Theirs"});
}

}  // namespace
}  // namespace share
