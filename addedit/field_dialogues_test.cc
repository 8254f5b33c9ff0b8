/*
 * Tests the parts of the text dialogues that need no caller at the keyboard: the storing rules,
 * the key filter, the network prompt and the telling of addresses from telephone numbers. The
 * storing and address tests walk tables, and their failure messages quote the answer that failed.
 * The key filter test works on the door's shared AllowedKeys, which it first sets to a known
 * state.
 */
#include "addedit/field_dialogues.h"

#include <gtest/gtest.h>

#include "door/door_state.h"

namespace addedit {
namespace {

struct StoreCase {
  StoringRule rule;
  const char* answer;
  bool editing;
  Outcome outcome;
  const char* stored;  // the 14-character field afterwards
};

// An empty answer and one of spaces are different cases. While adding, an empty board number
// leaves the field alone, but "   " blanks it before the question is asked again.
TEST(StoreAnswerTest, EachRuleOnEmptyBlankAndTypedAnswers) {
  const StoreCase cases[] = {
      // Board number: kept while editing, asked again while adding or when blank.
      {StoringRule::kAskAgainWhenBlank, "", true, Outcome::kStored, "(800)555-1234"},
      {StoringRule::kAskAgainWhenBlank, "", false, Outcome::kAskAgain, "(800)555-1234"},
      {StoringRule::kAskAgainWhenBlank, "   ", false, Outcome::kAskAgain, ""},
      {StoringRule::kAskAgainWhenBlank, "555-1234", false, Outcome::kStored, "555-1234"},
      // Board name: an empty or blank answer ends the run, except empty while editing.
      {StoringRule::kReturnWhenBlank, "", false, Outcome::kReturnPath, "(800)555-1234"},
      {StoringRule::kReturnWhenBlank, "", true, Outcome::kStored, "(800)555-1234"},
      {StoringRule::kReturnWhenBlank, "  ", true, Outcome::kReturnPath, ""},
      // SysOp names: blank becomes Unknown.
      {StoringRule::kUnknownWhenBlank, "", false, Outcome::kStored, "Unknown"},
      {StoringRule::kUnknownWhenBlank, " ", true, Outcome::kStored, "Unknown"},
      {StoringRule::kUnknownWhenBlank, "", true, Outcome::kStored, "(800)555-1234"},
      // Location: empty while adding stores blanks.
      {StoringRule::kKeepWhenEmptyEdit, "", false, Outcome::kStored, ""},
      {StoringRule::kKeepWhenEmptyEdit, "", true, Outcome::kStored, "(800)555-1234"},
      // Hours: always stored, even empty while editing.
      {StoringRule::kAlwaysStore, "", true, Outcome::kStored, ""},
      {StoringRule::kAlwaysStore, "24 hours a day, every day", false, Outcome::kStored,
       "24 hours a day"},
  };
  for (const StoreCase& c : cases) {
    bbs::FixedText<14> field;
    // Each case starts from the same filled field, so a kept value can be told from a stored or
    // blanked one.
    field = "(800)555-1234";
    EXPECT_EQ(StoreAnswer(c.rule, c.answer, c.editing, FieldRef(field)), c.outcome)
        << static_cast<int>(c.rule) << " \"" << c.answer << "\" editing " << c.editing;
    // The expected text goes through the same 14-character type, so both sides are cut and filled
    // alike: "24 hours a day, every day" ends as "24 hours a day".
    bbs::FixedText<14> want;
    want = c.stored;
    EXPECT_EQ(field.str(), want.str()) << static_cast<int>(c.rule) << " \"" << c.answer << "\"";
  }
}

TEST(PrintableKeysOnlyTest, DropsControlCharactersAndRestoresTheKeys) {
  std::bitset<256>& keys = door::Door().AllowedKeys;
  keys.set();
  // One key is off beforehand, so a guard that merely switched everything on again would fail the
  // count of 255 below.
  keys.reset(0);
  {
    PrintableKeysOnly guard;
    for (int c : {1, 8, 13, 27, 31, 127}) EXPECT_FALSE(keys.test(c)) << c;
    // 32 and 126 are the printable neighbours of the dropped ranges; 128 and 255 show that the
    // upper half is left alone.
    for (int c : {32, 65, 126, 128, 255}) EXPECT_TRUE(keys.test(c)) << c;
  }
  EXPECT_EQ(keys.count(), 255u);
  EXPECT_TRUE(keys.test(27));
}

TEST(NetworkPromptTest, OnlyTheFirstHasTheBlankBeforeTheColon) {
  EXPECT_EQ(NetworkPrompt(0), "Network #1 Name? (Enter=None) :@X07 ");
  EXPECT_EQ(NetworkPrompt(4), "Network #5 Name? (Enter=None):@X07");
}

TEST(IsPlainlyAddress, TakesSchemesAndDottedNamesButNoTelephoneNumber) {
  const std::pair<const char*, bool> cases[] = {
      {"bbs.example.net", true},
      {"bbs.example.net:2323", true},
      {"telnet://10.0.0.1", true},
      {"ssh://bbs", true},
      {"(217)555-0100", false},
      {"217.555.0100", false},
      {"1-800-FLOWERS", false},
      {"10.0.0.1", false},  // digits and dots: a number
      {"", false},
  };
  for (const auto& [answer, plainly] : cases)
    EXPECT_EQ(IsPlainlyAddress(answer), plainly) << answer;
}

}  // namespace
}  // namespace addedit
