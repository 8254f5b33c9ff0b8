/*
 * Checks the list walk against a sparse fixture with holes, two number wraps and a cut-off last
 * record, then against a list that grows while it is read. The visits collect positions and names,
 * which are compared with the fixture's table. A separate table of cases checks the 16-bit
 * numbering rule.
 */
#include "common/list_walk.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "common/list_walk_fixture_for_test.h"
#include "common/scratch_dir_for_test.h"
#include "door/text.h"

namespace bbs {
namespace {

std::string NameOf(const BbsRecord& r) {
  return door::TrimText(r.BbsName.view());
}

TEST(ForEachBoard, PassesOverHolesAndWalksPastBothWraps) {
  ScratchDir dir;
  ASSERT_TRUE(WriteWalkList());
  ListFile list;
  std::string error;
  ASSERT_TRUE(list.Open(&error)) << error;
  std::vector<std::pair<long, std::string>> seen;
  long holes = 0, firstHole = 0;
  const RecordVisit hole = [&](long at, const BbsRecord&) {
    holes += 1;
    if (firstHole == 0) firstHole = at;
    return Walk::kGoOn;
  };
  const auto board = [&](long at, const BbsRecord& r) {
    seen.emplace_back(at, NameOf(r));
    return Walk::kGoOn;
  };
  ASSERT_TRUE(ForEachBoard(list, board, {.empty = &hole}, &error)) << error;
  EXPECT_EQ(seen, kWalkBoards);
  EXPECT_EQ(firstHole, kWalkFirstHole);
  // Each position must be reported exactly once, as board or hole: 7 boards and 65,531 holes make
  // 65,538.
  EXPECT_EQ(holes + static_cast<long>(seen.size()), kWalkLastPosition);

  // From a position on, and stopped by the visit.
  seen.clear();
  const auto firstTwo = [&](long at, const BbsRecord& r) {
    seen.emplace_back(at, NameOf(r));
    return seen.size() == 2 ? Walk::kStop : Walk::kGoOn;
  };
  // Position 4 is the Ghost hole, passed over silently as no empty visit is given, so the first
  // board met is 32767. Stopping early still returns true.
  ASSERT_TRUE(ForEachBoard(list, firstTwo, {.first = 4}, &error)) << error;
  EXPECT_EQ(seen, (std::vector<std::pair<long, std::string>>{{32767, "Edge"}, {32768, "Wrap16"}}));
}

TEST(ForEachBoard, MeetsABoardAppendedDuringTheWalk) {
  ScratchDir dir;
  ListFile list, writer;
  std::string error;
  ASSERT_TRUE(list.Open(&error) && writer.Open(&error)) << error;
  ASSERT_TRUE(writer.Write(1, WalkBoard(1, "A"), &error) && writer.Flush(&error)) << error;
  std::vector<std::string> seen;
  const auto board = [&](long, const BbsRecord& r) {
    seen.push_back(NameOf(r));
    // Appends only on the first visit, after the first run was read with one record in it; B is
    // found because the walk reads again from position 2 instead of trusting a short run.
    if (seen.size() == 1) writer.Write(2, WalkBoard(2, "B"), &error), writer.Flush(&error);
    return Walk::kGoOn;
  };
  ASSERT_TRUE(ForEachBoard(list, board, &error)) << error;
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "B"}));
}

TEST(NumberFits, ComparesTheLowSixteenBits) {
  const struct {
    long position;
    int number;
    bool fits;
  } cases[] = {
      {1, 1, true},         {7, 8, false},     {32767, 32767, true}, {32768, -32768, true},
      {65535, -1, true},    {65536, 0, true},  {65537, 1, true},     {70000, 4464, true},
      {70000, 4465, false}, {65536, 1, false},
  };
  for (const auto& c : cases) {
    BbsRecord r;
    r.Clear();
    r.RecordNumber = c.number;
    EXPECT_EQ(NumberFits(r, c.position), c.fits) << c.position << " " << c.number;
  }
}

}  // namespace
}  // namespace bbs
