/*
 * Checks the baud and software choice tables: FindBoardChoice turns a key into the text to store,
 * ChoiceKeys lists the valid keys, and ChoiceMenuLines lays the same entries out as menu text.
 * Stored text and menu label are checked apart because they can differ: key 6 stores 14400 but
 * shows 14.400.
 */
#include "common/board_choices.h"

#include <gtest/gtest.h>

namespace bbs {
namespace {

TEST(BoardChoicesTest, KeysStoreTheirBytesOldAndNew) {
  const std::tuple<std::span<const BoardChoice>, char, const char*> cases[] = {
      {BaudChoices(), '6', "14400"},          {BaudChoices(), '7', "28800"},
      {BaudChoices(), '8', "33600"},          {BaudChoices(), '9', "56000"},
      {BaudChoices(), '0', "TCP/IP"},         {SoftwareChoices(), '1', "RemoteAccess 2.xx"},
      {SoftwareChoices(), '3', "Wildcat"},    {SoftwareChoices(), '4', "Spitfire"},
      {SoftwareChoices(), '6', "Synchronet"}, {SoftwareChoices(), '8', "ENiGMA\xAB"},
      {SoftwareChoices(), 'a', "Maximus"},    {SoftwareChoices(), 'F', "MBSE BBS"},
  };
  for (const auto& [choices, key, stored] : cases) {
    const BoardChoice* c = FindBoardChoice(choices, key);
    ASSERT_NE(c, nullptr) << key;
    EXPECT_STREQ(c->stored, stored) << key;
    EXPECT_LE(std::string(stored).size(), choices.data() == BaudChoices().data() ? 7u : 30u);
  }
  EXPECT_EQ(FindBoardChoice(SoftwareChoices(), '5')->stored, nullptr);  // Other
  EXPECT_EQ(FindBoardChoice(BaudChoices(), 'A'), nullptr);
  EXPECT_EQ(ChoiceKeys(BaudChoices()), "1234567890");
}

TEST(BoardChoicesTest, MenusKeepTheOriginalLinesAndFillColumnsTopToBottom) {
  auto baud = ChoiceMenuLines(BaudChoices(), "@X06", 34, 1, 0);
  ASSERT_EQ(baud.size(), 10u);
  EXPECT_EQ(baud[5], std::string(34, ' ') + "@X09[@X066@X09]@X05 14.400");
  EXPECT_EQ(baud[9], std::string(34, ' ') + "@X09[@X060@X09]@X05 Internet");

  // Fifteen entries in two columns need eight rows, so entry 9 stands beside entry 1 and key 8 is
  // alone in the last row. A cell is padded to 12 visible characters, colour codes not counted:
  // "[5] Other" is 9 wide and gets three blanks, while the longer "[1] RemoteAccess 2.xx" is not
  // cut.
  auto software = ChoiceMenuLines(SoftwareChoices(), "@X0E", 2, 2, 12);
  ASSERT_EQ(software.size(), 8u);
  // "[1] Renegade" is 12 wide: no padding; the last row has one cell.
  EXPECT_EQ(software[1], "  @X09[@X0E2@X09]@X05 Renegade@X09[@X0EA@X09]@X05 Maximus");
  EXPECT_EQ(software[0], "  @X09[@X0E1@X09]@X05 RemoteAccess 2.xx@X09[@X0E9@X09]@X05 WWIV");
  EXPECT_EQ(software[4], "  @X09[@X0E5@X09]@X05 Other   @X09[@X0ED@X09]@X05 PCBoard");
  EXPECT_EQ(software[7], "  @X09[@X0E8@X09]@X05 ENiGMA\xAB");
}

}  // namespace
}  // namespace bbs
