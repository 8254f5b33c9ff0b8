/*
 * Runs SafeScreen over one table of raw screens and compares each result with the exact bytes
 * expected. The rows cover sequences that draw and must survive unchanged, sequences that query,
 * reprogram or reset the terminal and must vanish, and broken, cut or overlong ones. Both tests
 * walk the same table, so a new row is checked for its result and also for staying unchanged under
 * a second pass.
 */
#include "common/advert_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace bbs {
namespace {

struct Case {
  const char* what;
  // A std::string, since a row may hold a NUL: the code page 437 row gives its length, 16, or the
  // text would end at the \0. Literals are split where a hex digit follows a hex escape, because
  // \x1b7 would be read as one escape and not as ESC and 7.
  std::string raw;
  std::string kept;
};

// Text around each sequence shows that nothing but the sequence goes.
const Case kCases[] = {
    // What draws stays byte for byte.
    {"colour", "a\x1b[0;1;33;44mb\x1b[mc", "a\x1b[0;1;33;44mb\x1b[mc"},
    {"true colour", "\x1b[38:2::10:20:30mX", "\x1b[38:2::10:20:30mX"},
    {"cursor movement", "\x1b[2A\x1b[B\x1b[3C\x1b[D\x1b[E\x1b[F\x1b[5G\x1b[1;1H\x1b[2;3f\x1b[4d",
     "\x1b[2A\x1b[B\x1b[3C\x1b[D\x1b[E\x1b[F\x1b[5G\x1b[1;1H\x1b[2;3f\x1b[4d"},
    {"erasing", "\x1b[2J\x1b[K\x1b[1K", "\x1b[2J\x1b[K\x1b[1K"},
    {"cursor save and restore",
     "\x1b[s\x1b[u\x1b"
     "7\x1b"
     "8\x1bM",
     "\x1b[s\x1b[u\x1b"
     "7\x1b"
     "8\x1bM"},
    {"code page 437 and layout controls",
     std::string("\xc9\xcd\xbb\x9b\x90\xff\r\0\r\n\t\b\x0c\x07\x01\x7f", 16),
     std::string("\xc9\xcd\xbb\x9b\x90\xff\r\0\r\n\t\b\x0c\x07\x01\x7f", 16)},
    // What answers back goes.
    {"cursor position report", "a\x1b[6nb", "ab"},
    {"device status report", "a\x1b[5nb", "ab"},
    {"device attributes", "a\x1b[cb\x1b[0cc\x1b[>cd\x1b[=ce", "abcde"},
    {"identification", "a\x1bZb", "ab"},
    {"answerback",
     "a\x05"
     "b",
     "ab"},
    {"window report", "a\x1b[18tb\x1b[21tc", "abc"},
    {"mode report", "a\x1b[?25$pb", "ab"},
    {"key redefinition", "a\x1b[0;68;\"dir\";13pb\x1b[65;81pc\x1b['x';\"p\"pd", "abcd"},
    {"OSC to BEL and to ST",
     "a\x1b]52;c;?\x07"
     "b\x1b]0;title\x1b\\c",
     "abc"},
    {"DCS", "a\x1bP$qm\x1b\\b\x1bP1;1|17/61\x1b\\c", "abc"},
    {"APC, PM and SOS", "a\x1b_cmd\x1b\\b\x1b^pm\x1b\\c\x1bXsos\x1b\\d", "abcd"},
    {"unended string swallows the rest", "a\x1b]0;title and more", "a"},
    // What changes the terminal for later screens goes.
    {"modes", "a\x1b[?25lb\x1b[4hc\x1b[?1049hd\x1b[=7he", "abcde"},
    {"reset",
     "a\x1b"
     "cb\x1b[!pc",
     "abc"},
    {"character sets",
     "a\x1b(0b\x1b)Bc\x0e"
     "d\x0f"
     "e\x1b#8f",
     "abcdef"},
    {"scrolling region", "a\x1b[1;10rb", "ab"},
    {"a dropped byte joins no sequence", "a\x1b\x05[6n", "a[6n"},
    // Broken and cut sequences leave no introducer behind.
    {"control inside a CSI", "a\x1b[6\rnb", "a\rnb"},
    {"ESC inside a CSI", "a\x1b[6\x1b[1mb", "a\x1b[1mb"},
    {"high byte inside a CSI", "a\x1b[1\xb0m", "a\xb0m"},
    {"ESC at the end", "a\x1b", "a"},
    {"CSI at the end", "a\x1b[12", "a"},
    {"open quote at the end", "a\x1b[0;\"dir", "a"},
    {"lone ESC before a control", "a\x1b\r\n", "a\r\n"},
    {"overlong CSI", "a\x1b[" + std::string(70, '1') + "mb", "ab"},
    // DOS end of text: Xmodem's padding and a SAUCE record go.
    {"Xmodem padding", "ad\r\n" + std::string(100, '\x1a'), "ad\r\n"},
    {"SAUCE record", "ad\r\n\x1aSAUCE00title", "ad\r\n"},
};

TEST(SafeScreenTest, KeepsWhatDrawsAndDropsTheRest) {
  // A failed EXPECT_EQ does not stop the loop, so the row's label is printed to tell which one
  // failed.
  for (const Case& c : kCases) EXPECT_EQ(SafeScreen(c.raw), c.kept) << c.what;
}

// Taking bytes out can bring the rest together into a new sequence. ESC, 0x05, "[6n" must
// therefore lose its ESC too: with only the 0x05 gone, a second pass would find a cursor position
// report.
TEST(SafeScreenTest, AFilteredScreenIsAlreadySafe) {
  for (const Case& c : kCases) {
    std::string once = SafeScreen(c.raw);
    EXPECT_EQ(SafeScreen(once), once) << c.what;
  }
}

}  // namespace
}  // namespace bbs
