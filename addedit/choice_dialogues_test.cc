/*
 * Looks up typed keys in the choice tables and stores the entries found into a bbs::BbsRecord,
 * then reads the record's fields back. ChoicesFor gives the table of a question, FindChoice
 * returns the entry for a key or a null pointer, and StoreChoice writes that entry into the field
 * the question owns.
 */
#include "addedit/choice_dialogues.h"

#include <gtest/gtest.h>

namespace addedit {
namespace {

TEST(ChoiceDialoguesTest, KeysStoreTheirValues) {
  bbs::BbsRecord record;
  record.Clear();
  // The letters come in both cases on purpose: "y" and "Y" must each find an entry.
  const std::pair<Choice, const char*> keys[] = {
      {Choice::kBaud, "6"}, {Choice::kSoftware, "1"},  {Choice::kPublic, "y"},
      {Choice::kPay, "Y"},  {Choice::kMultiNode, "y"}, {Choice::kBoardType, "3"},
  };
  for (const auto& [choice, key] : keys) {
    const KeyChoice* picked = FindChoice(ChoicesFor(choice), key);
    ASSERT_NE(picked, nullptr) << key;
    StoreChoice(record, choice, *picked);
  }
  EXPECT_EQ(record.MaxBaud.str(), "14400  ");
  // The name has 17 characters, so 13 blanks fill the field to 30.
  EXPECT_EQ(record.Software.str(), "RemoteAccess 2.xx" + std::string(13, ' '));
  EXPECT_EQ(record.AccessKind, 1);
  EXPECT_EQ(record.CostKind, 2);
  EXPECT_EQ(record.NodeKind, 2);
  EXPECT_EQ(record.AudienceKind, 3);

  // A second answer replaces the first: AccessKind goes from 1 to 2, CostKind from 2 to 1.
  StoreChoice(record, Choice::kPublic, *FindChoice(ChoicesFor(Choice::kPublic), "n"));
  StoreChoice(record, Choice::kPay, *FindChoice(ChoicesFor(Choice::kPay), "N"));
  EXPECT_EQ(record.AccessKind, 2);
  EXPECT_EQ(record.CostKind, 1);
}

TEST(ChoiceDialoguesTest, KeysNotOfferedAreIgnored) {
  // The length 2 keeps the leading zero byte in the last key, which a plain C string would end at.
  const std::pair<Choice, std::string> ignored[] = {
      {Choice::kBaud, "A"},       {Choice::kBaud, "-"},
      {Choice::kPublic, "X"},     {Choice::kPay, ""},
      {Choice::kBoardType, "4"},  {Choice::kSoftware, "Z"},
      {Choice::kMultiNode, "YN"}, {Choice::kBaud, std::string("\0;", 2)},
  };
  for (const auto& [choice, key] : ignored)
    EXPECT_EQ(FindChoice(ChoicesFor(choice), key), nullptr) << key;
}

TEST(ChoiceDialoguesTest, OtherSoftwareStoresNothingItself) {
  bbs::BbsRecord record;
  record.Clear();
  record.Software = "Renegade";
  StoreChoice(record, Choice::kSoftware, *FindChoice(ChoicesFor(Choice::kSoftware), "5"));
  // The blank in ninth place shows that nothing was appended to the old name.
  EXPECT_EQ(record.Software.str().substr(0, 9), "Renegade ");
}

}  // namespace
}  // namespace addedit
