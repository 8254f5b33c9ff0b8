/*
 * Checks the text helpers at their edges: characters next to the letters, bytes beyond 127, empty
 * texts and positions outside the text.
 */
#include "door/text.h"

#include "gtest/gtest.h"

namespace door {
namespace {

TEST(TextTest, CaseIsAsciiCaseOnly) {
  // The backquote and the brace border a to z in ASCII, and below @ and the bracket border A to Z,
  // so a range one too wide would show.
  EXPECT_EQ(Upper("abc xyz {@`} 09 \x82\xA4"), "ABC XYZ {@`} 09 \x82\xA4");
  EXPECT_EQ(Lower("ABC XYZ [@`] 09 \x80\x8E"), "abc xyz [@`] 09 \x80\x8E");
  struct Case {
    std::string_view text, part;
    bool same, contains;
  } cases[] = {
      {"Sam Sysop", "sam sysop", true, true},
      {"Sam Sysop", "SYS", false, true},
      {"Sam", "Sam Sysop", false, false},
      {"", "", true, true},
      {"abc", "", false, true},
      {"\x82t\xE9", "\x82T\xC9", false, false},
  };
  // The last pair has E9 against C9, which differ by 32 as ASCII cases do, yet must not match.
  for (const Case& c : cases) {
    EXPECT_EQ(SameIgnoringCase(c.text, c.part), c.same) << c.text << " / " << c.part;
    EXPECT_EQ(ContainsIgnoringCase(c.text, c.part), c.contains) << c.text << " / " << c.part;
  }
}

TEST(TextTest, TrimAndDeleteText) {
  EXPECT_EQ(TrimText("  a b  "), "a b");
  EXPECT_EQ(TrimText("   "), "");
  struct {
    const char* text;
    int first, last;
    const char* result;
  } cases[] = {
      {"ABCDEF", 2, 3, "ADEF"},  {"ABCDEF", 1, 6, ""},        {"ABCDEF", 0, 2, "CDEF"},
      {"ABCDEF", 5, 99, "ABCD"}, {"ABCDEF", 9, 12, "ABCDEF"}, {"", 1, 1, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DeleteText(c.text, c.first, c.last), c.result) << c.first << "," << c.last;
  }
}

}  // namespace
}  // namespace door
