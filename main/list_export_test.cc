/*
 * Compares the text files made from List.dat byte for byte with text spelt out by hand, so that a
 * shifted column or a lost CR LF fails. A test enters a fresh TempDoorDir, puts a small list there
 * with WriteList, runs an exporter and reads back the file it left. The exporters go by fixed
 * names in the current directory, so the TempDoorDir has to be made before anything is written.
 */
#include "main/list_export.h"

#include <gtest/gtest.h>

#include <string>

#include "common/bbs_address.h"
#include "common/list_file.h"
#include "common/list_walk_fixture_for_test.h"
#include "door/text.h"
#include "main/temp_door_dir.h"

namespace bfmain {
namespace {

// Boards go to positions 1, 2, 3 whatever number they carry, which is how a record numbered 0 gets
// into the middle of a list. A failed ASSERT ends this helper only, not the test that called it.
void WriteList(std::initializer_list<bbs::BbsRecord> boards) {
  bbs::ListFile list;
  std::string error;
  ASSERT_TRUE(list.Open(&error)) << error;
  long n = 0;
  for (const auto& b : boards) ASSERT_TRUE(list.Write(++n, b, &error)) << error;
}

TEST(ListExport, DownloadFileIsHeadingThenOneLinePerBoard) {
  TempDoorDir dir;
  WriteList({TempDoorDir::Board(1, "Exactly thirty characters long"),
             TempDoorDir::Board(2, "Comma, Inc."), TempDoorDir::Board(3, "The Pit")});
  std::string error;
  ASSERT_TRUE(WriteDownloadFile(&error)) << error;

  const std::string rule(79, '\xCD');
  const std::string banner =
      std::string(5, '\xB0') + std::string(4, '\xB1') + std::string(4, '\xB2') + "\xDB\xDB" +
      " Boardfolio  (Wide-Beta) Ver 2.1a " + "\xDB\xDB" + std::string(4, '\xB2') +
      std::string(4, '\xB1') + std::string(5, '\xB0');
  // The fields are 30 for the name, 7 blanks, 14 for the number, 17 blanks and 7 for the baud
  // rate: 75.
  const std::string blanks7(7, ' '), blanks17(17, ' ');
  const std::string expected =
      rule + "\r\n" + banner + "\r\n" + rule + "\r\n\r\n" + "Exactly thirty characters long" +
      blanks7 + "(555)000-1001 " + blanks17 + "28800  \r\n" + "Comma, Inc.                   " +
      blanks7 + "(555)000-1002 " + blanks17 + "28800  \r\n" + "The Pit                       " +
      blanks7 + "(555)000-1003 " + blanks17 + "28800  \r\n";
  EXPECT_EQ(TempDoorDir::ReadFile("DList.txt"), expected);
}

// A record numbered 0 is a hole: passed over, and the boards after it are
// listed, so that none is out of sight until the next delete renumbers.
TEST(ListExport, PassesOverAHoleAndRewritesOldFile) {
  TempDoorDir dir;
  bbs::BbsRecord gap = TempDoorDir::Board(0, "In a hole");
  WriteList({TempDoorDir::Board(1, "Only"), gap, TempDoorDir::Board(3, "After it")});
  // The old file is longer than the two new lines (2 times 77 bytes), so any of it left behind
  // would show.
  TempDoorDir::WriteFile("List.Txt", std::string(5000, 'x'));
  std::string error;
  ASSERT_TRUE(WriteShortListFile(&error)) << error;
  EXPECT_EQ(TempDoorDir::ReadFile("List.Txt"),
            "Only" + std::string(33, ' ') + "(555)000-1001" + std::string(18, ' ') + "28800  \r\n" +
                "After it" + std::string(29, ' ') + "(555)000-1003" + std::string(18, ' ') +
                "28800  \r\n");
}

TEST(ListExport, EmptyListGivesHeadingOnlyUnderTheBatchFilesSpelling) {
  TempDoorDir dir;
  // Where file names differ by case, this is a second file beside DList.txt. The export must not
  // leave it there as a stale copy.
  TempDoorDir::WriteFile("DLIST.TXT", "older download");
  std::string error;
  ASSERT_TRUE(WriteDownloadFile(&error)) << error;
  EXPECT_EQ(TempDoorDir::ReadFile("DList.txt"), DownloadHeading());
  EXPECT_FALSE(TempDoorDir::Exists("DLIST.TXT"));
}

TEST(ListExport, AddressesGoUnderTheNumberAndIntoTheSyncTermDirectory) {
  TempDoorDir dir;
  bbs::BbsRecord telnet = TempDoorDir::Board(1, "Telnet Only");
  telnet.BbsNumber = "";
  bbs::SetAddress(telnet, "bbs.example.net:2323");
  WriteList({telnet, TempDoorDir::Board(2, "Phone Only")});
  std::string error;
  ASSERT_TRUE(WriteDownloadFile(&error)) << error;
  ASSERT_TRUE(WriteSyncTermFile(&error)) << error;
  const std::string dlist = TempDoorDir::ReadFile("DList.txt").substr(DownloadHeading().size());
  // 19 blanks fill the name to 30, then come the gap of 7, the empty number's 14 and the gap of
  // 17. The address is indented by 30 + 7 = 37, which puts it under the number.
  EXPECT_EQ(dlist, "Telnet Only" + std::string(19 + 7 + 14 + 17, ' ') + "28800  \r\n" +
                       std::string(37, ' ') + "bbs.example.net:2323\r\n" + "Phone Only" +
                       std::string(27, ' ') + "(555)000-1002 " + std::string(17, ' ') +
                       "28800  \r\n");
  EXPECT_EQ(TempDoorDir::ReadFile("syncterm.lst").substr(0, 15), "[Telnet Only]\r\n");
  EXPECT_EQ(TempDoorDir::ReadFile("syncterm.lst").find("Phone Only"), std::string::npos);
}

TEST(ListExport, TheShortListShowsAnAddressWhereABoardHasNoNumber) {
  TempDoorDir dir;
  bbs::BbsRecord telnet = TempDoorDir::Board(1, "Telnet Only");
  telnet.BbsNumber = "";
  bbs::SetAddress(telnet, "telnet://a-rather-long-host-name.example.net");  // 43: cut to 30
  bbs::BbsRecord both = TempDoorDir::Board(2, "Both");
  bbs::SetAddress(both, "both.example.net");
  WriteList({telnet, both});
  std::string error;
  ASSERT_TRUE(WriteShortListFile(&error)) << error;
  // The cut address and its blank take 31 characters, as many as a number and its gap (14 + 17),
  // so 28800 starts in the same column on both lines. A board with both shows its number.
  EXPECT_EQ(TempDoorDir::ReadFile("List.Txt"),
            "Telnet Only" + std::string(19 + 7, ' ') + "telnet://a-rather-long-host-na" +
                " 28800  \r\n" + "Both" + std::string(26 + 7, ' ') + "(555)000-1002 " +
                std::string(17, ' ') + "28800  \r\n");
}

// The list every reader is tested against, through the export every text
// file of the door is made by.
TEST(ListExport, ListsEveryBoardTheWalkSees) {
  TempDoorDir dir;
  ASSERT_TRUE(bbs::WriteWalkList());
  std::string error;
  ASSERT_TRUE(ExportList(
      bbs::kListName, "Names.txt", "",
      [](long, const bbs::BbsRecord& r) { return door::TrimText(r.BbsName.view()) + "\n"; },
      &error))
      << error;
  std::string expected;
  // Only names and their order are compared; the positions are not.
  for (const auto& [position, name] : bbs::kWalkBoards) expected += name + "\n";
  EXPECT_EQ(TempDoorDir::ReadFile("Names.txt"), expected);
}

}  // namespace
}  // namespace bfmain
