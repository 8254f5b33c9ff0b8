/*
 * Checks which board a caller may open for editing and what the edit menu puts on the screen. The
 * lookup tests write a list and call FindEditable with different names and callers, expecting a
 * position or 0. The menu tests draw through a TranscriptWriter, so the rows can be measured and
 * searched without a live door.
 */
#include "addedit/edit_menu.h"

#include <gtest/gtest.h>

#include "addedit/list_fixture_for_test.h"
#include "common/list_walk_fixture_for_test.h"
#include "common/transcript_writer.h"
#include "door/output.h"

namespace addedit {
namespace {

class FindEditableTest : public ListFixture {
 protected:
  long Find(const char* typed, const char* user) {
    std::string error;
    // A refusal is a plain 0, so the error must be empty for every lookup made here.
    long found = FindEditable(list_, typed, user, "Sam Sysop", &record_, &error);
    EXPECT_TRUE(error.empty()) << error;
    return found;
  }
  bbs::BbsRecord record_;
};

TEST_F(FindEditableTest, OwnerAndSysopFindTheirBoardsOthersAreRefused) {
  WriteBoards({{"Starbase BBS", "1", "JOHN SMITH"},
               {"The Pit", "2", "MARY JONES"},
               {"The Pit", "3", "john smith"}});
  OpenList();
  const struct {
    const char* typed;
    const char* user;
    long found;
  } cases[] = {
      {"starbase bbs", "John Smith", 1},
      {"Starbase", "JOHN SMITH", 0},  // not a prefix match
      {"Starbase BBS", "JOHN SMITHSON", 0},
      {"STARBASE BBS", "sam sysop", 1},  // the sysop edits every board
      {"the pit", "JOHN SMITH", 3},      // passes the first, opens the second
      {"the pit", "Mary Jones", 2},
      {"No Such Board", "SAM SYSOP", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Find(c.typed, c.user), c.found) << c.typed << " / " << c.user;
    if (c.found > 0) {
      // The record handed back must be the one at the returned position, not another board of the
      // same name passed on the way.
      EXPECT_EQ(record_.RecordNumber, c.found);
    }
  }
}

TEST(TimeLeftLineTest, MinutesHaveALeadingBlank) {
  // The blank before 12 stands where -2 has its sign, so both take the same width.
  EXPECT_EQ(TimeLeftLine(12), "Choose thy Fate (@X09Time Left:@X0F 12@X04)");
  EXPECT_EQ(TimeLeftLine(-2), "Choose thy Fate (@X09Time Left:@X0F-2@X04)");
}

TEST(EditMenuTest, OffersEveryKeyOnceWithinTheScreen) {
  bbs::TranscriptWriter out;
  DrawEditMenu(out, 12);
  const std::vector<std::string> rows = out.Rows();
  for (const std::string& row : rows) EXPECT_LE(door::VisibleLength(row), 79) << row;
  EXPECT_LE(rows.size(), 23u);
  // Q is left out because colour codes stand between its brackets and the letter, so "[Q]" does
  // not occur in the text.
  for (char key : std::string("ABCDEFGHIJKLUV")) {
    const std::string label = std::string("[") + key + "]";
    const std::size_t at = out.out.find(label);
    // The test must stop here when the label is missing, since npos + 1 wraps to 0 and the next
    // search would start from the beginning.
    ASSERT_NE(at, std::string::npos) << label;
    EXPECT_EQ(out.out.find(label, at + 1), std::string::npos) << label;
  }
  EXPECT_EQ(rows.back(), TimeLeftLine(12));
}

}  // namespace
}  // namespace addedit

namespace addedit {
namespace {

TEST(FindEditableWalk, FindsEveryBoardTheWalkSees) {
  bbs::ScratchDir dir;
  ASSERT_TRUE(bbs::WriteWalkList());
  bbs::ListFile list;
  std::string error;
  ASSERT_TRUE(list.Open(&error)) << error;
  std::vector<std::pair<long, std::string>> found;
  for (const std::string& name : bbs::kWalkNames) {
    bbs::BbsRecord record;
    const long position = FindEditable(list, name, "John Smith", "Sam Sysop", &record, &error);
    ASSERT_GE(position, 0) << error;
    // Names that give 0 are left out; the rest must equal kWalkBoards in order, the same answer
    // the duplicate check's walk is held to.
    if (position > 0) found.emplace_back(position, name);
  }
  EXPECT_EQ(found, bbs::kWalkBoards);
}

}  // namespace
}  // namespace addedit
