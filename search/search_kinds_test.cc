/*
 * Tests how a record is judged against a criterion, without a list file or a screen. A board is
 * built in memory, the search is looked up by its menu key, and Matches or Contains gives the
 * verdict.
 */
#include "search/search_kinds.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/bbs_address.h"

namespace search {
namespace {

bbs::BbsRecord Board(const char* name) {
  bbs::BbsRecord record;
  record.Clear();
  record.RecordNumber = 1;
  record.BbsName = name;
  record.BbsNumber = "(217)555-0100";
  record.MaxBaud = "14400";
  record.AccessKind = 2;
  bbs::SetAddress(record, "bbs.example.net:2323");
  return record;
}

TEST(SearchKindsTest, ContainsIgnoresLetterCaseAndSeesTheBlankFill) {
  struct Case {
    char key;
    const char* text;
    bool matches;
  } cases[] = {
      {'A', "bbs", true},
      {'A', "Place ", true},  // the field is blank-filled to 30
      {'A', "my bbs place", true},
      {'A', "Plaza", false},
      {'D', "555-0100", true},
      {'D', "(217)555-0100-12345", false},  // longer than the 14-character field
      {'G', "14400", true},
      {'G', "14.400", false},
      {'B', "bbs", false},  // another field
      {'J', "EXAMPLE.net:23", true},
      {'J', "telnet://", false},
  };
  bbs::BbsRecord record = Board("My BBS Place");
  for (const Case& c : cases) {
    // Going through FindSearch ties each row to the field its key scans, so "bbs" matches under
    // 'A' but not under 'B' for the same record.
    Criterion criterion{FindSearch(c.key), c.text};
    EXPECT_EQ(Matches(criterion, record), c.matches) << c.key << " " << c.text;
  }
}

TEST(SearchKindsTest, ContainsUpperCasesOnlyAsciiLetters) {
  EXPECT_TRUE(Contains("CAF\x82 BBS", "caf\x82"));
  EXPECT_FALSE(Contains("CAF\x90 BBS", "caf\x82"));  // 0x82 and 0x90 stay distinct
}

TEST(SearchKindsTest, StatsSearchComparesTheFlagValue) {
  bbs::BbsRecord record = Board("Any");
  // The offset is written as a plain number, so a change in the record's layout has to be carried
  // over here.
  Criterion criterion{FindSearch('I'), "", 206, 2};
  EXPECT_TRUE(Matches(criterion, record));
  criterion.statValue = 1;
  EXPECT_FALSE(Matches(criterion, record));
  // statValue is still 1 at this point, so a cleared record must not pass for a board whose flag
  // is 1.
  bbs::BbsRecord end;
  end.Clear();
  EXPECT_FALSE(Matches(criterion, end));
}

TEST(SearchKindsTest, OnlyTheTenMenuKeysAreSearches) {
  for (char key : std::string("ABCDEFGHIJ")) EXPECT_NE(FindSearch(key), nullptr) << key;
  // The lookup takes upper-case keys only, hence the 'a'; 'Q' is on the menu but quits instead of
  // searching.
  for (char key : std::string("QKZa1")) EXPECT_EQ(FindSearch(key), nullptr) << key;
}

}  // namespace
}  // namespace search
