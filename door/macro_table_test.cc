/*
 * Checks name and number formatting on plain values, then macro lookup against a door record
 * filled in by the test. That record belongs to the session all tests share, so the macro tests
 * depend on the fixture to reset it.
 */
#include "door/macro_table.h"

#include <gtest/gtest.h>

#include "door/door_state.h"
#include "door/output.h"
#include "door/session.h"

namespace door {
namespace {

TEST(NameCaseTest, CapitalisesAfterBlankDotAndApostrophe) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"O'BRIEN", "O'Brien"},
      {"  JOHN SMITH ", "John Smith"},
      {"j.r.r. TOLKIEN", "J.R.R. Tolkien"},
      {"mcDONALD", "Mcdonald"},
      {"", ""},
      {"   ", ""},
      {"x", "X"},
  };
  for (const Case& c : cases) EXPECT_EQ(NameCase(c.in), c.out) << c.in;
}

TEST(HostNumberTest, WritesTheHostsDecimalForm) {
  EXPECT_EQ(HostNumber(45), " 45");
  // Zero keeps its digit, as no decimal point follows it.
  EXPECT_EQ(HostNumber(0), " 0");
  EXPECT_EQ(HostNumber(-3), "-3");
  EXPECT_EQ(HostNumber(12.5), " 12.5");
  EXPECT_EQ(HostNumber(0.5), " .5");
  EXPECT_EQ(HostNumber(-0.25), "-.25");
  EXPECT_EQ(HostNumber(1234567), " 1234567");
}

// Resets the session afterwards as well, so that the caller set up here does not leak into later
// tests.
class MacroTest : public ::testing::Test {
 protected:
  void SetUp() override { StartFreshSession(); }
  void TearDown() override { StartFreshSession(); }
};

TEST_F(MacroTest, ExpandsFieldsAsStoredAndNumbersWithTheirBlank) {
  CallerInfo& d = Door();
  d.UserName = "JOHN SMITH";
  d.FirstName = "JOHN";
  d.BytesLeft = 5000;
  d.Node = 3;
  SetFixed(d.City, "Oslo", kCityWidth);
  EXPECT_EQ(ExpandMacro("@USER@"), "JOHN SMITH");
  EXPECT_EQ(ExpandMacro("@FIRST@"), "John");
  EXPECT_EQ(ExpandMacro("@FIRSTU@"), "JOHN");
  // 5000 / 1024 is about 4.88, rounded down to 4.
  EXPECT_EQ(ExpandMacro("@KBLEFT@"), " 4");
  EXPECT_EQ(ExpandMacro("@BYTESLEFT@"), " 5000");
  EXPECT_EQ(ExpandMacro("@NODE@"), " 3");
  // City has a fixed width, and the expansion keeps its trailing blanks.
  EXPECT_EQ(ExpandMacro("@CITY@"), "Oslo" + std::string(kCityWidth - 4, ' '));
  EXPECT_EQ(ExpandMacro("@user@"), "");
  EXPECT_EQ(ExpandMacro("@NOSUCH@"), "");
  EXPECT_EQ(ExpandMacro("@CLS@"), "");
  // The clock's value varies, so only the length is checked: 5 for hours and minutes, 10 for the
  // date.
  EXPECT_EQ(ExpandMacro("@SYSTIME@").size(), 5u);
  EXPECT_EQ(ExpandMacro("@SYSDATE@").size(), 10u);
}

// A text macro and an unknown name both give false, so that result alone does not mean the name is
// missing from the table.
TEST_F(MacroTest, OnlyTheFourActionMacrosAct) {
  EXPECT_TRUE(RunMacroAction("@BEEP@"));
  EXPECT_FALSE(RunMacroAction("@USER@"));
  EXPECT_FALSE(RunMacroAction("@NOSUCH@"));
}

}  // namespace
}  // namespace door
