/*
 * Checks two parts of the sysop's chat with tables of cases: where a line breaks at the wrap
 * column, and how many whole minutes a chat gives back. The column and the seconds are passed in,
 * so neither test needs a console or waits on the clock.
 */
#include "door/chat.h"

#include <gtest/gtest.h>

#include "door/door_state.h"

namespace door {
namespace {

TEST(ChatTest, WrapMovesThePartialWordOnlyAtTheWrapColumn) {
  struct Case {
    std::string line;
    int column;
    bool wraps;
    std::string word;
  } cases[] = {
      {"the quick brown fox", 79, true, "fox"},
      {"ends with a blank ", 79, true, ""},
      {"the quick brown fox", 78, false, ""},
      {std::string(78, 'x'), 79, false, ""},  // no blank: the screen wraps it
      // A blank from the row above: the word no longer fits on this row.
      {"one " + std::string(100, 'y'), 79, false, ""},
  };
  for (const Case& c : cases) {
    std::string word;
    EXPECT_EQ(ChatWrapWord(c.line, c.column, &word), c.wraps) << c.line;
    EXPECT_EQ(word, c.word) << c.line;
  }
}

TEST(ChatTest, WholeChatMinutesGoToLogoffAndCreditAlsoPastMidnight) {
  struct Case {
    int start, end, minutes;
  } cases[] = {
      {36000, 36000 + 4 * 60, 4},
      {36000, 36000 + 4 * 60 + 59, 4},
      {36000, 36000 + 59, 0},
      {86400 - 120, 180, 5},  // 23:58 to 00:03
  };
  for (const Case& c : cases) {
    // Set afresh for each case, because CreditChatTime adds to shared totals. 4 min 59 s is 299 s,
    // and 299 / 60 gives 4.
    Time().LogoffMinute = 1000;
    Time().CreditMinutes = 2;
    CreditChatTime(c.start, c.end);
    EXPECT_EQ(Time().LogoffMinute, 1000 + c.minutes) << c.start << " to " << c.end;
    EXPECT_EQ(Time().CreditMinutes, 2 + c.minutes) << c.start << " to " << c.end;
  }
}

}  // namespace
}  // namespace door
