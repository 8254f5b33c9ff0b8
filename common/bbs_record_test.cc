/*
 * Tests the record as stored bytes and the rules built on it: field padding, integer byte order,
 * advertisement names, name matching, the right to change a board and empty network slots. Most
 * records are made in memory. The test of received boards also writes a state file, because
 * MayChange consults it once the name and the caller are accepted.
 */
#include "common/bbs_record.h"

#include <gtest/gtest.h>

#include "common/board_state.h"
#include "common/scratch_dir_for_test.h"

namespace bbs {
namespace {

BbsRecord Board(std::string_view name, std::string_view owner) {
  BbsRecord r;
  // The record has no initializers, so a local one holds arbitrary bytes until it is cleared.
  // Everything but the name and owner stays zero.
  r.Clear();
  r.BbsName = name;
  r.Owner = owner;
  return r;
}

TEST(BbsRecordTest, TextFieldsPadAndCut) {
  BbsRecord r;
  r.Clear();
  r.BbsName = "ABCDEFGHIJKLMNOPQRSTUVWXYZ123456789";  // 35 characters
  EXPECT_EQ(r.BbsName.str(), "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234");
  r.BbsName = "Hub";
  EXPECT_EQ(r.BbsName.str(), "Hub" + std::string(27, ' '));
  // The neighbours are untouched by either assignment.
  EXPECT_EQ(r.BbsSysop.str(), std::string(30, '\0'));
  // BbsSysop ends right before BbsName and BbsNumber starts right after it, so a write outside the
  // 30 bytes would show in one of them.
  EXPECT_EQ(r.BbsNumber.str(), std::string(14, '\0'));
}

TEST(BbsRecordTest, IntegersAreSignedLittleEndian) {
  BbsRecord r;
  r.Clear();
  // 258 is 0x0102 and is stored as 02 01. The -2 below is 0xFFFE and is stored as FE FF.
  r.RecordNumber = 258;
  r.HasAdvert = -2;
  const auto* bytes = reinterpret_cast<const unsigned char*>(&r);
  EXPECT_EQ(bytes[0], 0x02);
  EXPECT_EQ(bytes[1], 0x01);
  EXPECT_EQ(bytes[744], 0xFE);
  EXPECT_EQ(bytes[745], 0xFF);
  EXPECT_EQ(r.HasAdvert, -2);
  r.RecordNumber = 40000;  // wraps as a 16-bit field does
  // 40000 is 0x9C40, whose top bit is the sign in 16 bits, so it reads back as -25536.
  EXPECT_EQ(r.RecordNumber, 40000 - 65536);
}

TEST(BbsRecordTest, AdvertNameIsPlainDigits) {
  EXPECT_EQ(AdvertName(3), "AD_3");
  EXPECT_EQ(AdvertName(12), "AD_12");
  EXPECT_EQ(AdvertName(30000), "AD_30000");
}

TEST(BbsRecordTest, NameMatchIgnoresCaseAndTrailingBlanksOnly) {
  // Trailing blanks vanish in the padding, but a leading one shifts the text and counts. An empty
  // name becomes 30 blanks, which do not match.
  BbsRecord r = Board("The Hub", "");
  struct Case {
    const char* typed;
    bool matches;
  } cases[] = {
      {"the hub", true},   {"THE HUB   ", true}, {"The Hu", false},
      {"The Hub!", false}, {" The Hub", false},  {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(NameMatches(c.typed, r), c.matches) << c.typed;
  // A typed name longer than the field is cut before comparing.
  BbsRecord full = Board("ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", "");
  EXPECT_TRUE(NameMatches("abcdefghijklmnopqrstuvwxyz123456789", full));
}

// The owner must match as a whole: a name inside it, or one that merely starts it, is refused. The
// last row passes although the owner is someone else, because the user is the sysop.
TEST(BbsRecordTest, OwnerOrSysopMayChange) {
  struct Case {
    const char* owner;
    const char* user;
    bool may;
  } cases[] = {
      {"JOHN SMITH", "john smith", true},     {"JOHN SMITH", "JOHN SMITH  ", true},
      {"DR JOHN SMITH", "john smith", false}, {"JOHN SMITHSON", "john smith", false},
      {"JOHN SMITH", "JOHN SMIT", false},     {"DR JOHN SMITH", "ann sysop", true},
  };
  for (const Case& c : cases) {
    BbsRecord r = Board("The Hub", c.owner);
    EXPECT_EQ(MayChange("THE HUB", r, c.user, "Ann Sysop"), c.may) << c.owner << "/" << c.user;
  }
  // Even the sysop needs the board's name.
  EXPECT_FALSE(MayChange("THE HU", Board("The Hub", "x"), "Ann Sysop", "Ann Sysop"));
}

TEST(BbsRecordTest, AReceivedBoardIsEditedByNobodyHereAndDeletedOnlyByTheSysop) {
  ScratchDir dir;
  BoardState received;
  received.name = "The Hub";
  received.creator = "John Smith";
  received.origin = "21:1/200.1";
  std::string error;
  ASSERT_TRUE(WriteStates(kStateName, {received}, &error)) << error;
  // Both boards belong to the caller tested below, so a refusal for hub comes from its origin and
  // not from the owner check. local has no line in the state file and stays open to its owner.
  const BbsRecord hub = Board("The Hub", "JOHN SMITH"), local = Board("Mine", "JOHN SMITH");
  struct Case {
    const char* user;
    Right right;
    bool may;
  } cases[] = {
      {"John Smith", Right::kEdit, false},
      {"John Smith", Right::kDelete, false},
      {"Ann Sysop", Right::kEdit, false},
      {"Ann Sysop", Right::kDelete, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MayChange("the hub", hub, c.user, "Ann Sysop", c.right), c.may)
        << c.user << " " << static_cast<int>(c.right);
  EXPECT_TRUE(MayChange("mine", local, "John Smith", "Ann Sysop", Right::kEdit));
  // A state file that cannot be read refuses rather than guesses.
  std::filesystem::remove(kStateName);
  // A directory in the file's place makes the read fail even for a user whom file permissions
  // would not stop.
  std::filesystem::create_directory(kStateName);
  EXPECT_FALSE(MayChange("mine", local, "John Smith", "Ann Sysop"));
}

TEST(BbsRecordTest, NetworkSlotEmptyWhenBlankOrNoNetwork) {
  BbsRecord r;
  r.Clear();
  r.NetworkName[0] = "FidoNet";
  r.NetworkName[1] = "No Network";
  // Assigning "" fills the slot with 30 blanks. Clear alone leaves zero bytes, which IsBlank does
  // not take for blanks.
  r.NetworkName[2] = "";
  r.NetworkName[3] = "no network";  // a network of that name, as typed
  EXPECT_FALSE(NetworkSlotEmpty(r, 0));
  EXPECT_TRUE(NetworkSlotEmpty(r, 1));
  EXPECT_TRUE(NetworkSlotEmpty(r, 2));
  EXPECT_FALSE(NetworkSlotEmpty(r, 3));
}

}  // namespace
}  // namespace bbs
