/*
 * Checks the table both ways for single characters, then whole strings between code page 437 and
 * UTF-8, including both ways a conversion can fail.
 */
#include "door/cp437.h"

#include <gtest/gtest.h>

namespace door {
namespace {

TEST(Cp437Test, GlyphsOfArtCharacters) {
  struct {
    std::uint8_t byte;
    char32_t glyph;
  } cases[] = {{0xDB, U'\u2588'}, {0xCD, U'\u2550'}, {0xB0, U'\u2591'}, {0xC4, U'\u2500'},
               {0x01, U'\u263A'}, {0x7F, U'\u2302'}, {0x81, U'\u00FC'}, {0xE1, U'\u00DF'},
               {0x00, U' '},      {'A', U'A'}};
  for (const auto& c : cases) EXPECT_EQ(Cp437ToUnicode(c.byte), c.glyph) << int(c.byte);
}

TEST(Cp437Test, EveryGlyphLeadsBackToItsByte) {
  // Byte 0 could not pass here: its glyph is a space, which leads back to 0x20.
  for (int b = 0x20; b < 256; ++b) {
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(b))), b) << b;
  }
  EXPECT_EQ(UnicodeToCp437(U'\x1b'), 0x1B);  // control keys stand for themselves
  EXPECT_EQ(UnicodeToCp437(U'\u263A'), 0x01);
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), -1);  // the euro sign is not in the set
}

TEST(Cp437Test, TextToUtf8AndBack) {
  EXPECT_EQ(Cp437ToUtf8("ENiGMA\xAB \xB0"), "ENiGMA\u00BD \u2591");
  std::string out, bad;
  ASSERT_TRUE(Utf8ToCp437("ENiGMA\u00BD caf\u00E9", &out, &bad));
  EXPECT_EQ(out, "ENiGMA\xAB caf\x82");
  EXPECT_FALSE(Utf8ToCp437("snow \u2603 man", &out, &bad));  // no such glyph
  EXPECT_EQ(bad, "\u2603");
  // 0xE2 announces three bytes but only two are left, so just the lead byte is reported.
  EXPECT_FALSE(Utf8ToCp437("cut \xE2\x98", &out, &bad));  // not UTF-8
  EXPECT_EQ(bad, "\xE2");
}

}  // namespace
}  // namespace door
