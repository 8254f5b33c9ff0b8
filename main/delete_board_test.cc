/*
 * Runs the search and the delete against real list files in a temporary door directory, without
 * the dialogue around them. Tests write a list through ListFile, call FindBoard or DeleteAt, and
 * then compare the raw bytes of the list, its backup and the advert files. The temporary directory
 * must be made first in each test, since the file names used are relative.
 */
#include "main/delete_board.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/list_file.h"
#include "common/list_walk_fixture_for_test.h"
#include "main/list_rebuild.h"
#include "main/temp_door_dir.h"

namespace bfmain {
namespace {

// Records are numbered from 1 in vector order; the place in the vector decides where a board
// lands, not its RecordNumber field.
void WriteBoards(const std::vector<bbs::BbsRecord>& boards) {
  bbs::ListFile list;
  std::string error;
  ASSERT_TRUE(list.Open(&error)) << error;
  long n = 0;
  for (const auto& b : boards) ASSERT_TRUE(list.Write(++n, b, &error)) << error;
}

// Reads the bytes directly rather than through ListFile, so that the check does not lean on the
// code that wrote them. The division drops a partial record at the end.
std::vector<bbs::BbsRecord> ReadBoards(const std::string& name) {
  std::string bytes = TempDoorDir::ReadFile(name);
  std::vector<bbs::BbsRecord> out(bytes.size() / bbs::kRecordSize);
  if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * bbs::kRecordSize);
  return out;
}

// Cuts the trailing blanks of the name field; an all-blank name becomes empty, as npos + 1 is 0.
std::string Name(const bbs::BbsRecord& r) {
  std::string s = r.BbsName.str();
  return s.substr(0, s.find_last_not_of(' ') + 1);
}

// The sysop's name is fixed here, so a case acts as the sysop by passing that name in whatever
// letter case.
Found Find(std::string_view typed, std::string_view user, long* position) {
  bbs::ListFile list;
  std::string error;
  EXPECT_TRUE(list.Open(&error)) << error;
  return FindBoard(list, typed, user, "Sam Sysop", position);
}

TEST(FindBoard, FindsTheCallersOwnBoardAmongThoseOfTheName) {
  TempDoorDir dir;
  WriteBoards({TempDoorDir::Board(1, "The Pit", "ANN ODE"),
               TempDoorDir::Board(2, "Twin", "ANN ODE"),
               TempDoorDir::Board(3, "Twin", "JOHN SMITH")});
  struct Case {
    std::string_view typed, user;
    Found found;
    long position;
  } cases[] = {
      {"the pit", "ann ode", Found::kMayDelete, 1},    // letter case ignored
      {"The Pit", "SAM SYSOP", Found::kMayDelete, 1},  // the sysop may delete any board
      {"The Pit", "JOHN SMITH", Found::kNotYours, 0},
      {"Twin", "JOHN SMITH", Found::kMayDelete, 3},   // the first Twin is not his: his own one
      {"The Pi", "ANN ODE", Found::kNoSuchBoard, 0},  // a prefix is no match
      {"Nowhere", "ANN ODE", Found::kNoSuchBoard, 0},
  };
  for (const Case& c : cases) {
    // Starts at 0 so that a refused search can be seen to leave no record number behind.
    long position = 0;
    EXPECT_EQ(Find(c.typed, c.user, &position), c.found) << c.typed << " / " << c.user;
    EXPECT_EQ(position, c.position) << c.typed;
  }
}

TEST(DeleteAt, FourBoardsAdvertFilesMoveDown) {
  TempDoorDir dir;
  std::vector<bbs::BbsRecord> boards;
  for (int n = 1; n <= 4; ++n) {
    boards.push_back(TempDoorDir::Board(n, "Board " + std::to_string(n)));
    // Board 1 has no advert, so the flags and the files agree from the start. Deleting board 2
    // must drop its own AD_2, then move AD_3 to AD_2 and AD_4 to AD_3.
    boards.back().HasAdvert = n >= 2;
    if (n >= 2) TempDoorDir::WriteFile(bbs::AdvertName(n), "screen of board " + std::to_string(n));
  }
  WriteBoards(boards);
  const std::string before = TempDoorDir::ReadFile("List.dat");

  std::string error;
  ASSERT_TRUE(DeleteAt(2, &error)) << error;

  std::vector<bbs::BbsRecord> after = ReadBoards("List.dat");
  ASSERT_EQ(after.size(), 3u);
  const char* names[] = {"Board 1", "Board 3", "Board 4"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Name(after[i]), names[i]);
    EXPECT_EQ(after[i].RecordNumber, i + 1);
  }
  EXPECT_EQ(TempDoorDir::ReadFile("AD_2"), "screen of board 3");
  EXPECT_EQ(TempDoorDir::ReadFile("AD_3"), "screen of board 4");
  EXPECT_FALSE(TempDoorDir::Exists("AD_4"));
  EXPECT_FALSE(TempDoorDir::Exists(kRebuildName));

  // LIST.BAK: the old list with only the deleted board's name changed.
  std::string expectedBak = before;
  bbs::BbsRecord marked = boards[1];
  marked.BbsName = "DELETED RECORD";
  // Record n starts at byte (n - 1) * kRecordSize, so board 2 starts one record in. The copy keeps
  // its old record number and advert flag.
  std::memcpy(&expectedBak[bbs::kRecordSize], &marked, bbs::kRecordSize);
  EXPECT_EQ(TempDoorDir::ReadFile(kBackupName), expectedBak);
}

TEST(DeleteAt, OnlyBoardLeavesEmptyListAndOneRecordBackup) {
  TempDoorDir dir;
  WriteBoards({TempDoorDir::Board(1, "Alone")});
  // An earlier backup must give way to the new one and not stop the delete.
  TempDoorDir::WriteFile(kBackupName, "an older backup");
  std::string error;
  ASSERT_TRUE(DeleteAt(1, &error)) << error;
  EXPECT_EQ(TempDoorDir::ReadFile("List.dat"), "");
  std::vector<bbs::BbsRecord> bak = ReadBoards(kBackupName);
  ASSERT_EQ(bak.size(), 1u);
  EXPECT_EQ(Name(bak[0]), "DELETED RECORD");
}

TEST(DeleteAt, WorksPastStaleNewListAndKeepsBoardNamedDeletedRecord) {
  TempDoorDir dir;
  // Board 1 bears the very name that marks a deleted record, in lower case; the rebuild must leave
  // out record 2 by its position, not by that name.
  WriteBoards({TempDoorDir::Board(1, "deleted record"), TempDoorDir::Board(2, "Gone"),
               TempDoorDir::Board(3, "Stays")});
  // What a rebuild stopped part way leaves: a partial new list.
  TempDoorDir::WriteFile(kRebuildName, std::string(5 * bbs::kRecordSize, 'x'));
  std::string error;
  ASSERT_TRUE(DeleteAt(2, &error)) << error;
  std::vector<bbs::BbsRecord> after = ReadBoards("List.dat");
  // The stale file was five records long, so any of it left behind the two kept boards would show
  // in this count.
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(Name(after[0]), "deleted record");
  EXPECT_EQ(Name(after[1]), "Stays");
  EXPECT_EQ(after[1].RecordNumber, 2);
}

TEST(DeleteAt, ListStaysWholeWhenNewListCannotBeBuilt) {
  TempDoorDir dir;
  WriteBoards({TempDoorDir::Board(1, "One"), TempDoorDir::Board(2, "Two")});
  std::filesystem::create_directory(kRebuildName);  // in the way, cannot be removed as a file
  std::string error;
  EXPECT_FALSE(DeleteAt(1, &error));
  // The part after the first colon is the message RemoveIfExists builds when unlink refuses a
  // directory.
  EXPECT_EQ(
      error,
      "The list was not rebuilt; List.dat is unchanged: Cannot delete LIST.NEW: Is a directory");
  std::vector<bbs::BbsRecord> after = ReadBoards("List.dat");
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(Name(after[1]), "Two");
}

// The list every reader is tested against: the delete finds each board
// where it stands and not the hidden one, and its rebuild keeps every
// board but the deleted one, renumbered.
TEST(DeleteWalk, FindsAndKeepsEveryBoardTheWalkSees) {
  TempDoorDir dir;
  ASSERT_TRUE(bbs::WriteWalkList());
  std::vector<std::pair<long, std::string>> found;
  for (const std::string& name : bbs::kWalkNames) {
    long position = 0;
    if (Find(name, "JOHN SMITH", &position) == Found::kMayDelete)
      found.emplace_back(position, name);
  }
  EXPECT_EQ(found, bbs::kWalkBoards);

  std::string error;
  ASSERT_TRUE(DeleteAt(1, &error)) << error;
  std::vector<std::string> kept, expected;
  for (const bbs::BbsRecord& r : ReadBoards("List.dat")) {
    kept.push_back(Name(r));
    // The name is already pushed, so the size of kept is this record's number counted from 1.
    EXPECT_EQ(r.RecordNumber, static_cast<int>(kept.size()));
  }
  // Starts at 1 because entry 0 is the board deleted above.
  for (std::size_t k = 1; k < bbs::kWalkBoards.size(); ++k)
    expected.push_back(bbs::kWalkBoards[k].second);
  EXPECT_EQ(kept, expected);
}

}  // namespace
}  // namespace bfmain
