#include "search/search_screens.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "common/frame.h"
#include "common/transcript_writer.h"
#include "door/output.h"

namespace search {
namespace {

TEST(SearchScreens, TheMenuOffersEveryKeyOnceWithinTheScreen) {
  bbs::TranscriptWriter out;
  DrawSearchMenu(out, 42);
  std::istringstream lines(out.out);
  int rows = 0;
  for (std::string line; std::getline(lines, line); ++rows) {
    std::size_t text = line.find('}');
    EXPECT_LE(door::VisibleLength(line.substr(text + 1)), 79) << line;
  }
  EXPECT_LE(rows, 23) << "the last line and the status line share the screen";
  for (char key = 'A'; key <= 'J'; ++key) {
    const std::string label = std::string("[") + key + "]";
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
