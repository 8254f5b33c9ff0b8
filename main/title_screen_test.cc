/*
 * Checks the widths and bytes of the block letters and notice texts, and the letter cells as
 * DrawTitleScreen writes them to a TranscriptWriter. Glyphs are spelled out as code page 437
 * bytes, so a changed glyph constant shows up here too.
 */
#include "main/title_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "common/transcript_writer.h"

namespace bfmain {
namespace {

TEST(TitleScreen, BlockLettersFitTheirRules) {
  const std::string allowed = std::string(" ") + "\xDB\xDC\xDF\xDD\xDE";
  std::vector<std::string> lines = BlockLetterLines();
  ASSERT_EQ(lines.size(), 4u);
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 76u);
    EXPECT_EQ(line.substr(0, 4), "    ");
    EXPECT_NE(line[4], ' ');
    EXPECT_EQ(line.find_first_not_of(allowed), std::string::npos) << line;
  }
}

TEST(TitleScreen, NoticeTextsAreFiftyFiveCharacters) {
  // 55 is also the length of the shadow DrawNoticePanel draws under the texts.
  for (const std::string& text : NoticeTexts()) EXPECT_EQ(text.size(), 55u) << text;
}

TEST(TitleScreen, LetterCellsSpellOnLineBbsList) {
  bbs::TranscriptWriter out;
  DrawTitleScreen(out);
  const std::string middle =
      "{1}@X1F\xDB\xDB\xDB\xDB"
      "\xB3 O \xB3\xB3 n \xB3\xB3 - \xB3\xB3 L \xB3\xB3 i \xB3\xB3 n \xB3\xB3 e \xB3\xDB"
      "\xB3 B \xB3\xB3 B \xB3\xB3 S \xB3\xDB"
      "\xB3 L \xB3\xB3 i \xB3\xB3 s \xB3\xB3 t \xB3\xDB\xDB\xDB\n";
  EXPECT_NE(out.out.find(middle), std::string::npos);
  // The bottom of the last cell, the t, then the three closing blocks of the row.
  EXPECT_NE(out.out.find("\xC0\xC4\xC4\xC4\xD9\xDB\xDB\xDB@X03\n"), std::string::npos);
}

}  // namespace
}  // namespace bfmain
