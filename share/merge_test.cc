/*
 * Drives share::Directory through merges of received changes and through the search for changes
 * made here. Small builders make records and changes, a Directory is built from a list of records
 * plus the saved states, and the tests compare outcomes, reasons, boards and states. Within a test
 * the calls share one Directory, so their order matters: an earlier merge sets the time and
 * creator that a later one is judged by. The last test feeds one Directory's States() into a
 * second, as two successive runs would.
 */
#include "share/merge.h"

#include <gtest/gtest.h>

#include "common/bbs_address.h"

namespace share {
namespace {

using bbs::BoardState;
using bbs::Standing;

const FtnAddress kHere{21, 1, 100, 1};
const FtnAddress kThere{21, 1, 200, 1};
constexpr std::time_t kNow = 1798106400;  // 2026-12-24T10:00:00Z

// With no address given, the name makes one ("Mine" gives "Mine.example.net"), so records with
// different names do not clash by address unless a test wants it.
bbs::BbsRecord Record(const std::string& name, const std::string& owner,
                      const std::string& address = "") {
  bbs::BbsRecord r;
  r.Clear();
  r.BbsName = name;
  r.Owner = owner;
  r.BbsNumber = "";
  bbs::SetAddress(r, address.empty() ? name + ".example.net" : address);
  return r;
}

// Created and updated get the same stamp, and the creator is also the record's Owner. The default
// origin is kThere, since a change from kHere is ignored as our own.
BoardChange Entry(const std::string& name, const std::string& updated,
                  const std::string& location = "", const std::string& creator = "Jane",
                  FtnAddress origin = kThere) {
  BoardChange c;
  c.name = name;
  c.creator = creator;
  c.origin = origin;
  c.originText = "The Other Board";
  c.created = c.updated = updated;
  c.record = Record(name, creator);
  c.record.Location = location;
  // The name is pasted in without escaping, so test names must hold no quote or backslash.
  c.sbl = "{\"name\":\"" + name + "\"}";
  return c;
}

BoardChange Remove(const std::string& name, const std::string& updated,
                   const std::string& creator = "Jane") {
  BoardChange c = Entry(name, updated, "", creator);
  c.kind = ChangeKind::kRemove;
  return c;
}

// Takes the first 8 bytes of the name field with its blank padding, which is why the expected
// names below read "Mine    " and not "Mine".
std::vector<std::string> Names(const Directory& d) {
  std::vector<std::string> names;
  for (const Board& b : d.Boards()) names.push_back(b.record.BbsName.str().substr(0, 8));
  return names;
}

TEST(Merge, EveryBoardOnceAndTheNewestChangeWins) {
  Directory d({}, {});
  struct Step {
    BoardChange change;
    Outcome outcome;
    std::string why, location;
  } steps[] = {
      {Entry("Remote", "2026-12-01T00:00:00Z", "First"), Outcome::kAdded, "", "First"},
      {Entry("REMOTE", "2026-12-01T00:00:00Z", "First"), Outcome::kIgnored,
       "not newer than 2026-12-01T00:00:00Z", "First"},
      {Entry("Remote", "2026-11-01T00:00:00Z", "Older"), Outcome::kIgnored,
       "not newer than 2026-12-01T00:00:00Z", "First"},
      {Entry("Remote", "2026-12-02T00:00:00Z", "Second"), Outcome::kChanged, "", "Second"},
      {Remove("Remote", "2026-12-02T00:00:00Z"), Outcome::kRemoved, "", ""},
      {Entry("Remote", "2026-12-01T12:00:00Z", "Stale"), Outcome::kIgnored,
       "not newer than 2026-12-02T00:00:00Z", ""},
      {Remove("Remote", "2026-12-03T00:00:00Z"), Outcome::kIgnored, "already deleted", ""},
      {Entry("Remote", "2026-12-04T00:00:00Z", "Back"), Outcome::kAdded, "", "Back"},
  };
  // The steps build on each other and cannot be reordered: the stale entry of 12:00 on December 1
  // is ignored only because the delete before it moved the board's time to December 2.
  for (const Step& s : steps) {
    std::string why;
    EXPECT_EQ(d.Merge(s.change, kHere, &why), s.outcome) << s.change.updated;
    EXPECT_EQ(why, s.why) << s.change.updated;
    const auto boards = d.Boards();
    // An empty location in a step stands for "no board in the list now". The size is asserted, not
    // just expected, because boards[0] is read next.
    ASSERT_EQ(boards.size(), s.location.empty() ? 0u : 1u) << s.change.updated;
    if (!boards.empty()) {
      // Compares only as many bytes as the expected text has, since the field may be padded after
      // it.
      EXPECT_EQ(boards[0].record.Location.str().substr(0, s.location.size()), s.location);
    }
  }
  const auto states = d.States();
  // Adding, deleting and adding again under two spellings of the name still leaves a single state,
  // which carries the latest time.
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0].origin, "21:1/200.1");
  EXPECT_EQ(states[0].originLine, "The Other Board");
  EXPECT_EQ(states[0].updated, "2026-12-04T00:00:00Z");
  EXPECT_EQ(states[0].digest, bbs::RecordDigest(d.Boards()[0].record));
  EXPECT_TRUE(d.ListChanged());
}

TEST(Merge, ADeleteThatArrivesFirstKeepsTheOlderEntryOut) {
  Directory d({}, {});
  std::string why;
  // Nothing is there to delete, so the outcome is kIgnored, yet the time of the delete must be
  // remembered: the entry of December 4 loses to the delete of December 5, and the one of December
  // 6 wins.
  EXPECT_EQ(d.Merge(Remove("Early", "2026-12-05T00:00:00Z"), kHere, &why), Outcome::kIgnored);
  EXPECT_EQ(d.Merge(Entry("Early", "2026-12-04T00:00:00Z"), kHere, &why), Outcome::kIgnored);
  EXPECT_TRUE(d.Boards().empty());
  EXPECT_EQ(d.Merge(Entry("Early", "2026-12-06T00:00:00Z"), kHere, &why), Outcome::kAdded);
}

TEST(Merge, OnlyTheOriginChangesABoardAndBoardsMadeHereStay) {
  // This board has no saved state and comes from the list itself, which makes it one made here.
  // Its port is spelled out for the address check further down.
  Directory d({Record("Mine", "Sam", "mine.example.net:23")}, {});
  std::string why;
  ASSERT_EQ(d.Merge(Entry("Theirs", "2026-12-01T00:00:00Z"), kHere, &why), Outcome::kAdded);
  struct Case {
    BoardChange change;
    Outcome outcome;
    std::string why;
  } cases[] = {
      {Entry("Theirs", "2026-12-09T00:00:00Z", "", "Mallory"), Outcome::kRefused,
       "Mallory at 21:1/200.1 did not create it (Jane at 21:1/200.1 did)"},
      {Entry("Theirs", "2026-12-09T00:00:00Z", "", "Jane", {21, 1, 300, 0}), Outcome::kRefused,
       "Jane at 21:1/300 did not create it (Jane at 21:1/200.1 did)"},
      {Remove("Theirs", "2026-12-09T00:00:00Z", "Mallory"), Outcome::kRefused,
       "Mallory at 21:1/200.1 did not create it (Jane at 21:1/200.1 did)"},
      {Entry("mine", "2026-12-09T00:00:00Z", "", "Sam"), Outcome::kRefused,
       "a board made here has this name; it stays"},
      {Remove("Mine", "2026-12-09T00:00:00Z", "Sam"), Outcome::kRefused,
       "a board made here has this name; it stays"},
      {Entry("Theirs", "2026-12-09T00:00:00Z", "", "Jane", kHere), Outcome::kIgnored,
       "sent from here"},
  };
  // The cases carry a time later than the December 1 entry, so none of them can fail for being
  // old; what is tested is who sent it and which name it claims.
  for (const Case& c : cases) {
    EXPECT_EQ(d.Merge(c.change, kHere, &why), c.outcome) << c.why;
    EXPECT_EQ(why, c.why);
  }
  BoardChange sameAddress = Entry("Copy", "2026-12-09T00:00:00Z");
  // The name is new, so only the address can clash. "MINE.example.net" has to match
  // "mine.example.net:23": neither letter case nor a left-out port 23 makes it another board.
  bbs::SetAddress(sameAddress.record, "MINE.example.net");
  EXPECT_EQ(d.Merge(sameAddress, kHere, &why), Outcome::kRefused);
  EXPECT_EQ(why, "it has the address of Mine, made here; that one stays");
  EXPECT_EQ(Names(d), (std::vector<std::string>{"Mine    ", "Theirs  "}));
}

TEST(Merge, AFullListTakesNoMoreBoards) {
  bbs::BbsRecord r = Record("Local", "Sam");
  // The list is filled with copies of one record, and the incoming board shares neither name nor
  // address with them, so the refusal can only come from the count.
  Directory d(std::vector<bbs::BbsRecord>(kMaxBoards, r), {});
  std::string why;
  EXPECT_EQ(d.Merge(Entry("One Too Many", "2026-12-01T00:00:00Z"), kHere, &why), Outcome::kRefused);
  EXPECT_EQ(why, "the list already holds 32,767 boards");
}

TEST(Merge, AReceivedBoardTheSysopDeletedStaysOut) {
  BoardState theirs;
  theirs.name = "Theirs";
  theirs.creator = "Jane";
  theirs.origin = "21:1/200.1";
  theirs.updated = "2026-12-01T00:00:00Z";
  // A state whose board is missing from the list is how a deletion by the sysop shows. As the
  // board came from elsewhere, no change may be sent for it.
  Directory d({}, {theirs});  // the board is gone from the list
  EXPECT_EQ(d.DropDeleted(), std::vector<std::string>{"Theirs"});
  EXPECT_TRUE(d.LocalChanges(kNow).empty());
  std::string why;
  // The entry is newer than the saved state (December 2 against December 1) and would win by time
  // alone; the sysop's deletion outranks it.
  EXPECT_EQ(d.Merge(Entry("Theirs", "2026-12-02T00:00:00Z"), kHere, &why), Outcome::kIgnored);
  EXPECT_EQ(why, "deleted here by the sysop; it stays out");
  EXPECT_TRUE(d.Boards().empty());
  EXPECT_EQ(d.States()[0].standing, Standing::kDropped);
}

TEST(Merge, ChangesMadeHereAreFoundByDigestAndSentOnce) {
  Directory first({Record("Mine", "Sam"), Record("Also", "Ann")}, {});
  auto out = first.LocalChanges(kNow);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].name, "Mine");
  EXPECT_EQ(out[0].creator, "Sam");
  EXPECT_EQ(out[0].created, "2026-12-24T10:00:00Z");
  // The states passed to the second Directory are taken after this call, so they describe the
  // boards as they were sent.
  first.MarkSent(out);
  EXPECT_TRUE(first.LocalChanges(kNow).empty());

  // The next run: one edited (in the same second), one deleted, one new.
  bbs::BbsRecord edited = Record("Mine", "SAM ");
  // The location is the edit that counts. The owner's other case and trailing blank must not turn
  // the board into a different one: it keeps its creation time.
  edited.Location = "Elsewhere";
  Directory next({edited, Record("New", "Bob")}, first.States());
  out = next.LocalChanges(kNow);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0].kind, ChangeKind::kEntry);
  EXPECT_EQ(out[0].created, "2026-12-24T10:00:00Z");
  // The clock has not moved since the last send, so the stamp is pushed one second on, from
  // 10:00:00 to 10:00:01. With an equal stamp a receiver would ignore the edit as not newer.
  EXPECT_EQ(out[0].updated, "2026-12-24T10:00:01Z");
  EXPECT_EQ(out[1].name, "New");
  EXPECT_EQ(out[2].kind, ChangeKind::kRemove);
  EXPECT_EQ(out[2].name, "Also");
  next.MarkSent(out);
  EXPECT_TRUE(next.LocalChanges(kNow).empty());
  ASSERT_EQ(next.States().size(), 2u);  // the deleted board's line goes
  EXPECT_EQ(next.States()[1].name, "New");
}

}  // namespace
}  // namespace share
