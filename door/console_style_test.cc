/*
 * Checks how a terminal's abilities choose a colour mode and how an attribute byte becomes a pair
 * and video attributes. Colours are checked by a round trip: StyleOf gives a pair and
 * ColoursOfPair turns it back into curses colours. The functions work on plain numbers, so no test
 * starts curses.
 */
#include "door/console_style.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace door {
namespace {

TEST(ConsoleStyleTest, ModeFollowsTheTerminal) {
  EXPECT_EQ(ModeFor(true, 256, 65536), ColourMode::kSixteen);
  EXPECT_EQ(ModeFor(true, 8, 64), ColourMode::kEight);
  // Sixteen foregrounds on 8 backgrounds need 128 pairs; with 64, bright has to come from bold.
  EXPECT_EQ(ModeFor(true, 16, 64), ColourMode::kEight);
  EXPECT_EQ(ModeFor(false, 0, 0), ColourMode::kMonochrome);
  EXPECT_EQ(ModeFor(true, 8, 16), ColourMode::kMonochrome);
}

// Every colour combination needs a pair of its own inside the pairs set up.
TEST(ConsoleStyleTest, ColourCombinationsNeverSharePairs) {
  for (ColourMode mode : {ColourMode::kSixteen, ColourMode::kEight}) {
    std::set<std::pair<int, int>> seen;
    // Bit 7 only adds blink, so 0 to 127 covers each foreground with each background once.
    for (int a = 0; a < 128; ++a) {
      CellStyle style = StyleOf(static_cast<std::uint8_t>(a), mode);
      ASSERT_GE(style.pair, 0);
      ASSERT_LT(style.pair, PairCount(mode));
      // In kEight, 0x01 and 0x09 get the same pair and differ only in A_BOLD, so both parts make
      // the key.
      seen.insert({style.pair, static_cast<int>(style.attrs)});
    }
    EXPECT_EQ(seen.size(), 128u);
  }
}

TEST(ConsoleStyleTest, KnownColours) {
  // Bright white on blue; grey on black is the default pair; yellow on red.
  EXPECT_EQ(ColoursOfPair(StyleOf(0x1F, ColourMode::kSixteen).pair, ColourMode::kSixteen).fg,
            COLOR_WHITE + 8);
  EXPECT_EQ(ColoursOfPair(StyleOf(0x1F, ColourMode::kSixteen).pair, ColourMode::kSixteen).bg,
            COLOR_BLUE);
  EXPECT_EQ(StyleOf(0x07, ColourMode::kSixteen).pair, 0);
  EXPECT_EQ(StyleOf(0x07, ColourMode::kEight).pair, 0);
  // 0x4E is foreground 14 on 4: 14 becomes 6 plus bold, and (4 * 8 + 6) ^ 7 is pair 33.
  PairColours yr = ColoursOfPair(StyleOf(0x4E, ColourMode::kEight).pair, ColourMode::kEight);
  EXPECT_EQ(yr.fg, COLOR_YELLOW);
  EXPECT_EQ(yr.bg, COLOR_RED);
  EXPECT_EQ(StyleOf(0x4E, ColourMode::kEight).attrs, A_BOLD);
}

TEST(ConsoleStyleTest, BlinkAndMonochrome) {
  EXPECT_EQ(StyleOf(0x87, ColourMode::kSixteen).attrs, A_BLINK);
  EXPECT_EQ(StyleOf(0x87, ColourMode::kSixteen).pair, 0);
  struct {
    std::uint8_t attribute;
    attr_t want;
  } mono[] = {{0x07, A_NORMAL}, {0x0F, A_BOLD}, {0x70, A_REVERSE}, {0x8E, A_BLINK | A_BOLD}};
  for (const auto& c : mono) {
    EXPECT_EQ(StyleOf(c.attribute, ColourMode::kMonochrome).attrs, c.want) << int(c.attribute);
    EXPECT_EQ(StyleOf(c.attribute, ColourMode::kMonochrome).pair, 0);
  }
}

}  // namespace
}  // namespace door
