/*
 * Runs the walks of the duplicate check over small lists on disk and checks the result, the
 * position and the record they leave. The fixture's tests write a list, open it and then walk it,
 * with record_ and position_ holding what the last walk left. The test at the end uses the shared
 * walk list, to show that boards after a hole are still compared while a new board is given the
 * first hole.
 */
#include "addedit/duplicate_check.h"

#include <gtest/gtest.h>

#include "addedit/list_fixture_for_test.h"
#include "common/bbs_address.h"
#include "common/list_walk_fixture_for_test.h"

namespace addedit {
namespace {

class DuplicateCheckTest : public ListFixture {
 protected:
  // The address argument is left at its empty default, so only number and name can match here. The
  // error must stay empty for a duplicate as well, since that is a result and not a failure.
  WalkResult Walk(const char* number, const char* name) {
    std::string error;
    WalkResult result = FindNewPosition(list_, number, name, &record_, &position_, &error);
    EXPECT_TRUE(error.empty()) << error;
    return result;
  }
  bbs::BbsRecord record_;
  long position_ = 0;
};

TEST_F(DuplicateCheckTest, AMissingListGivesPositionOneAndAZeroRecord) {
  OpenList();
  EXPECT_EQ(Walk("(217)555-0100", "Starbase"), WalkResult::kFreePosition);
  EXPECT_EQ(position_, 1);
  // The whole record image is compared byte for byte, because a new board must not start with
  // anything left in the record by an earlier read.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&record_), bbs::kRecordSize),
            std::string(bbs::kRecordSize, '\0'));
}

TEST_F(DuplicateCheckTest, NumberAndNameSubstringsAreDuplicates) {
  WriteBoards({{"Starbase BBS", "(800)555-1234", "A"}, {"The Pit", "(217)555-0199", "B"}});
  OpenList();
  // The typed text must lie inside the listed text, not the other way round: "star" is found in
  // "Starbase BBS", but the longer "Starbase BBS II" is not, so it gets position 3 after the two
  // boards.
  const struct {
    const char* number;
    const char* name;
    WalkResult result;
    long position;
  } cases[] = {
      {"555-1234", "Other Board", WalkResult::kDuplicate, 1},
      {"(312)555-0000", "star", WalkResult::kDuplicate, 1},
      {"(312)555-0000", "PIT", WalkResult::kDuplicate, 2},
      {"(312)555-0000", "Starbase BBS II", WalkResult::kFreePosition, 3},
      {"(312)555-0000", "New Board", WalkResult::kFreePosition, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Walk(c.number, c.name), c.result) << c.number << " " << c.name;
    EXPECT_EQ(position_, c.position) << c.number << " " << c.name;
  }
}

TEST_F(DuplicateCheckTest, TheNumberTestKeepsLetterCase) {
  WriteBoards({{"One", "1-800-CALL-ME", "A"}});
  OpenList();
  // Names ignore letter case but numbers do not, so "call-me" is not found in "1-800-CALL-ME".
  EXPECT_EQ(Walk("call-me", "Two"), WalkResult::kFreePosition);
  EXPECT_EQ(Walk("CALL-ME", "Two"), WalkResult::kDuplicate);
}

TEST_F(DuplicateCheckTest, ACutOffLastRecordStillGivesAZeroedNewRecord) {
  WriteBoards({{"One", "111", "A"}});
  // Half a record of blanks after the end: RecordNumber reads 0x2020, not 0,
  // so start it with zero bytes and leave text behind it.
  bbs::ScratchDir::Put("List.dat", bbs::ScratchDir::Slurp("List.dat") + std::string(2, '\0') +
                                       std::string(300, 'x'));
  OpenList();
  EXPECT_EQ(Walk("222", "Two"), WalkResult::kFreePosition);
  // Position 2 is right whether the cut-off record counts as a hole at 2 or the walk ends after
  // record 1.
  EXPECT_EQ(position_, 2);
  EXPECT_EQ(record_.BbsSysop.str(), std::string(30, '\0'));
}

TEST_F(DuplicateCheckTest, AddressesCompareByHostAndPortAndEmptyNumbersNeverMatch) {
  WriteBoards({{"Telnet Only", "", "A"}, {"Both", "(217)555-0199", "B"}});
  {
    // The inner block ends this ListFile's life before the fixture opens the same list for
    // reading.
    bbs::ListFile list;
    std::string error;
    ASSERT_TRUE(list.Open(&error));
    // The rows given to WriteBoards carry no address, so record 1 is written again with one.
    bbs::BbsRecord r = MakeRecord(1, {"Telnet Only", "", "A"});
    bbs::SetAddress(r, "bbs.example.net:2323");
    ASSERT_TRUE(list.Write(1, r, &error));
  }
  OpenList();
  const struct {
    const char* number;
    const char* address;
    WalkResult result;
  } cases[] = {
      {"", "", WalkResult::kFreePosition},  // blank numbers are not the same board
      {"", "telnet://BBS.example.NET:2323", WalkResult::kDuplicate},
      {"", "bbs.example.net", WalkResult::kFreePosition},  // port 23
      {"", "other.example.net:2323", WalkResult::kFreePosition},
      {"555-0199", "", WalkResult::kDuplicate},
  };
  for (const auto& c : cases) {
    std::string error;
    // "New" occurs in neither listed name, so a duplicate here can come only from the number or
    // the address.
    EXPECT_EQ(FindNewPosition(list_, c.number, "New", &record_, &position_, &error, c.address),
              c.result)
        << c.number << " " << c.address;
  }
}

}  // namespace
}  // namespace addedit

namespace addedit {
namespace {

// The list every reader is tested against: each board is found where it
// stands, the hidden one is no duplicate, and the first hole takes a new
// board.
TEST(DuplicateCheckWalk, FindsEveryBoardTheWalkSees) {
  bbs::ScratchDir dir;
  ASSERT_TRUE(bbs::WriteWalkList());
  bbs::ListFile list;
  std::string error;
  ASSERT_TRUE(list.Open(&error)) << error;
  std::vector<std::pair<long, std::string>> found;
  for (const std::string& name : bbs::kWalkNames) {
    bbs::BbsRecord record;
    long position = 0;
    // With an empty number only the name can match.
    const WalkResult result = FindNewPosition(list, "", name, &record, &position, &error);
    ASSERT_NE(result, WalkResult::kError) << error;
    if (result == WalkResult::kDuplicate) found.emplace_back(position, name);
    if (result == WalkResult::kFreePosition) {
      EXPECT_EQ(position, bbs::kWalkFirstHole) << name;
    }
  }
  // Positions and names are compared in the order of kWalkNames, so a missed board or one found at
  // a wrong place fails the test.
  EXPECT_EQ(found, bbs::kWalkBoards);
}

}  // namespace
}  // namespace addedit
