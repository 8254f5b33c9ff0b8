// The scans against the byte-at-a-time rules they stand for, on random
// texts of the bytes that matter, at every length and alignment.
#include "door/byte_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>

namespace door {
namespace {

LineFeeds FeedsOneByOne(std::string_view text) {
  LineFeeds feeds;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\n') continue;
    ++feeds.count;
    if (i == 0 || text[i - 1] != '\r') feeds.allAfterCr = false;
  }
  return feeds;
}

// Parameters may be absent: "\x1b[m" is a whole sequence of length 3. Text that ends before the
// 'm' gives 0.
std::size_t SequenceOneByOne(std::string_view text) {
  if (text.size() < 3 || text[0] != '\x1b' || text[1] != '[') return 0;
  for (std::size_t i = 2; i < text.size(); ++i) {
    if (text[i] == 'm') return i + 1;
    if ((text[i] < '0' || text[i] > '9') && text[i] != ';') return 0;
  }
  return 0;
}

// The digits start at index 2, so an `end` above 6 means more than four of them: "\x1b[12345C" has
// its C at 7 and gives 0. *columns is written only on success, and "\x1b[0C" asks for one column
// through the max.
std::size_t ForwardOneByOne(std::string_view text, int* columns) {
  if (!text.starts_with("\x1b[")) return 0;
  const std::size_t end = text.find_first_not_of("0123456789", 2);
  if (end == std::string_view::npos || end > 6 || text[end] != 'C') return 0;
  *columns = end == 2 ? 1 : std::max(1, std::stoi(std::string(text.substr(2, end - 2))));
  return end + 1;
}

bool PlainOneByOne(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 || c == '\r' || c == '\n') continue;
    int columns = 0;
    std::size_t length = SequenceOneByOne(text.substr(i));
    if (length == 0) length = ForwardOneByOne(text.substr(i), &columns);
    if (length == 0) return false;
    // One less than the length, as the loop's own ++i steps over the last byte.
    i += length - 1;
  }
  return true;
}

TEST(ByteScan, AgreesWithTheRuleByteByByte) {
  // A fixed seed, so a failing text comes up again on the next run.
  std::mt19937 random(7);
  // Mostly whole lines and sequences, so that texts that pass are common.
  const std::string pieces[] = {"ab",         "\r\n",
                                "\n",         "\r",
                                "\x1b[0;36m", "\x1b[1;33;44m",
                                "\x1b[m",     "\x1b[",
                                "1;",         "m",
                                "\t",         "\x1b[2J",
                                "\xdb\xff",   "\x1b[11;22;33;44;55;66m",
                                "\x07",       "0123456789abcdef",
                                "\x1b[5C",    "\x1b[C",
                                "\x1b[0C",    "\x1b[12345C",
                                "C"};
  int plain = 0;
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    for (int k = static_cast<int>(random() % 12); k > 0; --k)
      text += pieces[random() % std::size(pieces)];
    // About a quarter of the texts lose a random front part, which shifts the rest against the
    // sixteen-byte blocks and may start inside a sequence. The + 1 allows cutting everything and
    // avoids a remainder by zero for an empty text.
    if (random() % 4 == 0) text = text.substr(random() % (text.size() + 1));
    SCOPED_TRACE(testing::PrintToString(text));
    const LineFeeds feeds = CountLineFeeds(text);
    const LineFeeds expected = FeedsOneByOne(text);
    ASSERT_EQ(feeds.count, expected.count);
    ASSERT_EQ(feeds.allAfterCr, expected.allAfterCr);
    ASSERT_EQ(ColourSequence(text), SequenceOneByOne(text));
    // Both start at 0 because neither function touches its count when it finds no sequence, so the
    // comparison holds in that case too.
    int columns = 0, expectedColumns = 0;
    ASSERT_EQ(ForwardSequence(text, &columns), ForwardOneByOne(text, &expectedColumns));
    ASSERT_EQ(columns, expectedColumns);
    ASSERT_EQ(PlainText(text), PlainOneByOne(text));
    plain += PlainOneByOne(text) ? 1 : 0;
  }
  EXPECT_GT(plain, 2000);  // the texts that pass were tried too
}

// A line is 31 bytes, 31000 in all: more than the 255 blocks of 16 (4080 bytes) CountLineFeeds
// counts before it must add up its byte-wide lanes, so several rounds are tried.
TEST(ByteScan, LongTexts) {
  std::string lines;
  for (int i = 0; i < 1000; ++i) lines += "\x1b[1;33;44m\xdb line \x1b[0;36m text\r\n";
  EXPECT_EQ(CountLineFeeds(lines).count, 1000u);
  EXPECT_TRUE(CountLineFeeds(lines).allAfterCr);
  EXPECT_TRUE(PlainText(lines));
  // Index 15503 is the fourth byte of a line, the first ';' of its colour sequence. The tab is a
  // control that begins no sequence, and it breaks the one it lands in.
  lines[lines.size() / 2 + 3] = '\t';
  EXPECT_FALSE(PlainText(lines));
  // Lands at index 24000, after a digit inside a colour sequence, so this line feed has no CR
  // before it.
  lines.insert(lines.size() - 7000, "\n");
  EXPECT_EQ(CountLineFeeds(lines).count, 1001u);
  EXPECT_FALSE(CountLineFeeds(lines).allAfterCr);
}

}  // namespace
}  // namespace door
