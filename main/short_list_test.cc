/*
 * Runs ShortList on a list file in a temporary directory and checks the text a TranscriptWriter
 * collects. Boards are written first, the run state is reset, then the list is shown; the reset
 * matters because State() is one object shared by the whole process. In the transcript [CLS]
 * starts a page, and <n> marks a board line in colour n.
 */
#include "main/short_list.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/list_file.h"
#include "common/transcript_writer.h"
#include "main/run_state.h"
#include "main/temp_door_dir.h"

namespace bfmain {
namespace {

void WriteBoards(int count) {
  bbs::ListFile list;
  std::string error;
  ASSERT_TRUE(list.Open(&error)) << error;
  for (int n = 1; n <= count; ++n)
    ASSERT_TRUE(list.Write(n, TempDoorDir::Board(n, "Board " + std::to_string(n)), &error));
}

// For each page (split at the screen clears), the colour of each board line.
std::vector<std::vector<int>> PageColours(const std::string& transcript) {
  std::vector<std::vector<int>> pages;
  std::istringstream in(transcript);
  std::string line;
  while (std::getline(in, line)) {
    if (line.find("[CLS]") != std::string::npos) pages.emplace_back();
    // stoi stops at the '>', so "<12>Board" gives 12. A [CLS] must have come first, as back()
    // needs a page to add to.
    if (line.size() > 2 && line[0] == '<') pages.back().push_back(std::stoi(line.substr(1)));
  }
  return pages;
}

TEST(ShortList, ThirtyBoardsPageTwelveElevenSevenInCounterColours) {
  TempDoorDir dir;
  WriteBoards(30);
  ResetForMainMenu();
  bbs::TranscriptWriter out;
  ShortList(out);

  std::vector<int> first, later;
  for (int c = 1; c <= 12; ++c) first.push_back(c);
  // The counter restarts at 1 and is raised before the next line, so later pages begin with colour
  // 2: 12 + 11 + 7 makes the thirty boards.
  for (int c = 2; c <= 12; ++c) later.push_back(c);
  const std::vector<int> last = {2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(PageColours(out.out), (std::vector<std::vector<int>>{first, later, last}));
  EXPECT_NE(out.out.find("<1>Board 1  "), std::string::npos);
  EXPECT_NE(out.out.find("<8>Board 30  "), std::string::npos);
  // Each page but the last ends with one new line and the pause; the last
  // ends the same way, and nothing follows.
  const std::string pause = "\n\n@WAIT@";
  EXPECT_EQ(out.out.substr(out.out.size() - pause.size()), pause);
  EXPECT_TRUE(State().shortList);
}

TEST(ShortList, QOrEscAtAPauseBetweenPagesLeavesTheList) {
  TempDoorDir dir;
  WriteBoards(30);
  // Each character answers one pause: Q and Esc leave after page one, while the space in " q" goes
  // on and q leaves after page two. So the page count equals the length of the string.
  for (const char* keys : {"Q", " q", "\x1b"}) {
    ResetForMainMenu();
    bbs::TranscriptWriter out;
    out.pauseKeys = keys;
    ShortList(out);
    EXPECT_EQ(PageColours(out.out).size(), std::string(keys).size()) << keys;
    EXPECT_EQ(out.out.substr(out.out.size() - 7), "\n@WAIT@") << keys;  // nothing after it
  }
}

// The first ReadLine fails only after PageTop has drawn, so the column heading is in the
// transcript and the notice follows on a screen of its own.
TEST(ShortList, EmptyListShowsNoMoreAccounts) {
  TempDoorDir dir;
  ResetForMainMenu();
  bbs::TranscriptWriter out;
  ShortList(out);
  EXPECT_NE(out.out.find("{14}Bulletin Board Name"), std::string::npos);
  const std::string tail =
      "\n\n\n{11}                        There are no More Accounts...\n\n\n@WAIT@";
  ASSERT_GE(out.out.size(), tail.size());
  EXPECT_EQ(out.out.substr(out.out.size() - tail.size()), tail);
  EXPECT_EQ(TempDoorDir::ReadFile("List.Txt"), "");
}

// Were the bare LF taken as a line end, Feed would get counter 2 and Next counter 3; <2> on Next
// shows that the name used up one line.
TEST(ShortList, ABoardNameWithALineFeedStaysOnItsLine) {
  TempDoorDir dir;
  bbs::ListFile list;
  std::string error;
  ASSERT_TRUE(list.Open(&error));
  ASSERT_TRUE(list.Write(1, TempDoorDir::Board(1, "Line\nFeed"), &error));
  ASSERT_TRUE(list.Write(2, TempDoorDir::Board(2, "Next"), &error));
  list.Close();
  ResetForMainMenu();
  bbs::TranscriptWriter out;
  ShortList(out);
  EXPECT_NE(out.out.find("<1>Line\nFeed "), std::string::npos) << out.out;
  EXPECT_NE(out.out.find("<2>Next "), std::string::npos) << out.out;
}

}  // namespace
}  // namespace bfmain
