/*
 * Checks the batch-line helpers on literal lines: argument substitution from a table of cases,
 * then word splitting, labels and extensions, with the rest of one split fed on to Words.
 */
#include "batrun/batch_line.h"

#include <gtest/gtest.h>

namespace batrun {
namespace {

TEST(BatchLineTest, SubstitutesArguments) {
  std::vector<std::string> args{"GO.BAT", "one", "two"};
  struct Case {
    const char* line;
    const char* out;
  } cases[] = {
      {"x %0 %1 %2", "x GO.BAT one two"},
      {"[%3][%9]", "[][]"},  // past the last argument: nothing
      {"100%% %x %", "100% %x %"},
      {"%1%2", "onetwo"},
  };
  for (const Case& c : cases) EXPECT_EQ(Substitute(c.line, args), c.out) << c.line;
}

TEST(BatchLineTest, SplitsWordsAndLabels) {
  Split s = SplitWord("  \tLISTEDIT.EXE  BFOLIO.CFG LOCAL ");
  EXPECT_EQ(s.word, "LISTEDIT.EXE");
  // The blank at the end stays in rest; Words drops it in the next check.
  EXPECT_EQ(s.rest, "BFOLIO.CFG LOCAL ");
  EXPECT_EQ(Words(s.rest), (std::vector<std::string>{"BFOLIO.CFG", "LOCAL"}));
  EXPECT_EQ(StripLeading(" @@ echo off"), "echo off");
  std::string_view label;
  ASSERT_TRUE(LabelOf("  :End1 trailing words", &label));
  EXPECT_EQ(label, "End1");
  // A ':' marks a label only as the first character after the blanks.
  EXPECT_FALSE(LabelOf("goto :End", &label));
  EXPECT_EQ(Extension("Temp1.bat"), "BAT");
  EXPECT_EQ(Extension("dir.d/prog"), "");
  EXPECT_EQ(Extension("sz"), "");
}

}  // namespace
}  // namespace batrun
