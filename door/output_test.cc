/*
 * Checks the text rules under coloured and centred output by comparing returned values, without
 * printing anything. The centring tests also read back the column left in the shared output state,
 * so a fresh session surrounds each of them.
 */
#include "door/output.h"

#include <gtest/gtest.h>

#include "door/door_state.h"
#include "door/session.h"
#include "door/verbatim.h"

namespace door {
namespace {

TEST(AnsiColourTest, BoldForeBackFromThePcColour) {
  struct Case {
    int fg, bg;
    const char* seq;
  } cases[] = {
      {15, 1, "\x1b[1;37;44m"}, {7, 0, "\x1b[0;37;40m"},  {12, 0, "\x1b[1;31;40m"},
      {3, 4, "\x1b[0;36;41m"},  {14, 6, "\x1b[1;33;43m"}, {1, 5, "\x1b[0;34;45m"},
      {10, 2, "\x1b[1;32;42m"}, {31, 0, "\x1b[1;37;40m"},  // blinking 15: the caller sees 15
      {7, 12, "\x1b[0;37;41m"},                            // background 12 goes as its dim form, 4
  };
  for (const Case& c : cases) EXPECT_EQ(AnsiColour(c.fg, c.bg), c.seq) << c.fg << "," << c.bg;
}

class CentringTest : public ::testing::Test {
 protected:
  void SetUp() override { StartFreshSession(); }
  void TearDown() override { StartFreshSession(); }
};

// A macro counts as its expansion: with this name "@USER@!" is 10 + 1, while "@CLS@" expands to
// nothing and is measured without its action being run.
TEST_F(CentringTest, StripRuleCountsWhatShows) {
  Door().UserName = "JOHN SMITH";
  struct Case {
    const char* text;
    int visible;
  } cases[] = {
      {"@X0EHello", 5}, {"@X1F@Xb@Xi@XnAB", 2}, {"a@@b", 2},
      {"@USER@!", 11},  {"@CLS@x", 1},          {"x@y", 1},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(VisibleLength(c.text), c.visible) << c.text;
}

TEST_F(CentringTest, CenterColumnIsHalfTheRestRoundedDown) {
  CenterText("@X0EHello");
  EXPECT_EQ(PendingCentreColumn(), 37);
  // 80 - 81 is -1, and its half rounds down to -1 where integer division would give 0.
  CenterText(std::string(81, 'x'));
  EXPECT_EQ(PendingCentreColumn(), -1);
  CenterVerbatim("@X0EHello");  // typed text counts every character
  EXPECT_EQ(PendingCentreColumn(), 35);
}

TEST(VerbatimTest, ControlCharactersBecomeThePlaceholder) {
  EXPECT_EQ(VerbatimShown("a@X1Fb@USER@"), "a@X1Fb@USER@");
  // The explicit length keeps the NUL in the string; it shows as a blank, the other controls as
  // "?".
  EXPECT_EQ(VerbatimShown(std::string("\x1b[2J\x07\x7f\x00x\x80\xff", 10)), "?[2J?? x\x80\xff");
}

}  // namespace
}  // namespace door
