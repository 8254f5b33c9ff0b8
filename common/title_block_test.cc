/*
 * Checks that ChoicePrompt keeps a sign position before the minutes: 45 shows as " 45", while -3
 * puts its minus there.
 */
#include "common/title_block.h"

#include <gtest/gtest.h>

namespace bbs {
namespace {

TEST(ChoicePrompt, MinutesTakeTheirSignPosition) {
  const struct {
    int minutes;
    const char* shown;
  } cases[] = {{45, " 45"}, {9, " 9"}, {0, " 0"}, {-3, "-3"}};
  for (const auto& c : cases)
    EXPECT_EQ(ChoicePrompt(c.minutes),
              std::string("Choose thy Fate (@X09Time Left:@X0F") + c.shown + "@X04)")
        << c.minutes;
}

}  // namespace
}  // namespace bbs
