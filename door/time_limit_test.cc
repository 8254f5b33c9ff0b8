/*
 * Drives TimeLimitCheck by setting TimeLeft and WarningLevel directly, with no clock involved,
 * then reads back the screen cells and the level it leaves. The end of the door is run as a death
 * test, because there the call exits the process.
 */
#include "door/time_limit.h"

#include <gtest/gtest.h>

#include <string>

#include "door/door_state.h"
#include "door/local_screen.h"
#include "door/output.h"
#include "door/session.h"

namespace door {
namespace {

// Each cell is two bytes with the character first, so a row takes 160. Blank rows are dropped and
// the others end in "|".
std::string Window1Text() {
  std::string text;
  for (int row = 1; row <= 23; ++row) {
    std::string line;
    for (int col = 0; col < 80; ++col) {
      line += static_cast<char>(Screen().Cells()[(row - 1) * 160 + col * 2]);
    }
    // On a blank row the search gives npos, and adding 1 wraps to 0, so the whole line goes.
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) text += line + "|";
  }
  return text;
}

TEST(TimeLimitTest, EachWarningOnceInTheMinuteItNames) {
  struct Case {
    int timeLeft, levelBefore;
    std::string shown;
    int levelAfter;
  } cases[] = {
      {6, 0, "", 0},
      {5, 0, "You have 5 minutes remaining.|", 5},
      {5, 5, "", 5},
      {4, 5, "", 5},
      {3, 5, "You have 3 minutes remaining.|", 3},
      {1, 3, "You have 1 minute remaining.|", 1},
      {1, 1, "", 1},
      {2, 0, "", 0},  // a minute without a warning stays quiet
  };
  for (const Case& c : cases) {
    StartFreshSession();
    ClearScreen();
    Time().TimeLeft = c.timeLeft;
    Time().WarningLevel = c.levelBefore;
    TimeLimitCheck();
    EXPECT_EQ(Window1Text(), c.shown) << c.timeLeft << " after level " << c.levelBefore;
    EXPECT_EQ(Time().WarningLevel, c.levelAfter) << c.timeLeft;
    EXPECT_TRUE(NextLineChecksTime()) << "the gate opens again after the warning's line";
  }
}

TEST(TimeLimitDeathTest, TimeUsedUpEndsTheDoor) {
  StartFreshSession();
  Door().DropType = DropKind::kLocal;
  Door().ExitText1 = "@X07";
  Time().TimeLeft = 0;
  EXPECT_EXIT(TimeLimitCheck(), testing::ExitedWithCode(0), "");
}

TEST(TimeLimitTest, TimeUpIsGivenOnlyOnce) {
  StartFreshSession();
  ClearScreen();
  Time().TimeLeft = -3;
  // At level 99 the call must print nothing and return; an exit would end the test program itself.
  Time().WarningLevel = 99;
  TimeLimitCheck();
  EXPECT_EQ(Window1Text(), "");
}

}  // namespace
}  // namespace door
