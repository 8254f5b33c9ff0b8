/*
 * Draws the search menu into a transcript and checks it as text: the width and number of rows, one
 * label for each search key, the screen clear at the start and the prompt at the end.
 */
#include "search/search_screens.h"

#include <gtest/gtest.h>

#include <string>

#include "common/frame.h"
#include "common/transcript_writer.h"
#include "door/output.h"

namespace search {
namespace {

TEST(SearchScreens, TheMenuOffersEveryKeyOnceWithinTheScreen) {
  bbs::TranscriptWriter out;
  DrawSearchMenu(out, 42);
  const std::vector<std::string> rows = out.Rows();
  for (const std::string& row : rows) EXPECT_LE(door::VisibleLength(row), 79) << row;
  EXPECT_LE(rows.size(), 23u) << "the last line and the status line share the screen";
  for (char key = 'A'; key <= 'J'; ++key) {
    const std::string label = std::string("[") + key + "]";
    // The first find shows that the label is there; the second, begun one place further on, that
    // no other entry repeats it.
    std::size_t at = out.out.find(label);
    ASSERT_NE(at, std::string::npos) << label;
    EXPECT_EQ(out.out.find(label, at + 1), std::string::npos) << label;
  }
  EXPECT_EQ(out.out.substr(0, 5), "[CLS]");
  const std::string last = "{4}" + bbs::ChoicePrompt(42);
  EXPECT_EQ(out.out.substr(out.out.size() - last.size()), last);
}

}  // namespace
}  // namespace search
