/*
 * Drives StoreNewBoard against real List.dat files and checks both what it returns and what the
 * file holds afterwards. The first test lays out lists with holes and part records and reads the
 * new record back from the expected place. The second covers the refusals, and the third fills a
 * disk so that the write fails part way and compares the list byte for byte with its earlier
 * content.
 */
#include "addedit/board_store.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "addedit/list_fixture_for_test.h"
#include "common/small_disk_for_test.h"

namespace addedit {
namespace {

// The number starts at 0, so a stored RecordNumber that equals the position can only have been set
// by StoreNewBoard.
bbs::BbsRecord NewBoard(const char* name, const char* number) {
  return MakeRecord(0, {name, number, "ANN ODE"});
}

// The store writes the struct's memory as it is, so lists built from these bytes have the layout
// it reads and writes.
std::string RecordBytes(const bbs::BbsRecord& r) {
  return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

class BoardStoreTest : public ListFixture {};

TEST_F(BoardStoreTest, TakesTheFirstHoleOrTheNextRecordBoundary) {
  const std::string one = RecordBytes(MakeRecord(1, {"One", "111", "A"}));
  const std::string two = RecordBytes(MakeRecord(2, {"Two", "222", "A"}));
  const std::string hole(bbs::kRecordSize, '\0');
  struct Case {
    const char* what;
    std::string list;
    long position;
  } cases[] = {
      {"an empty list", "", 1},
      {"two boards", one + two, 3},
      {"a hole between them", one + hole + two, 2},
      {"a part record holding a board", one + two.substr(0, 300), 3},
      {"a fragment numbered 0", one + std::string(2, '\0') + std::string(100, 'x'), 2},
  };
  // The list is replaced for each case, so no case sees a board that an earlier one stored.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bbs::ScratchDir::Put("List.dat", c.list);
    bbs::BbsRecord board = NewBoard("New", "999");
    long position = 0;
    std::string error;
    ASSERT_EQ(StoreNewBoard(&board, "999", "New", "", &position, &error), Stored::kStored) << error;
    EXPECT_EQ(position, c.position);
    std::string after = bbs::ScratchDir::Slurp("List.dat");
    // The file may be longer than the new record's end: with the hole at 2, the board at 3 still
    // follows it.
    ASSERT_GE(after.size(), static_cast<std::size_t>(c.position * bbs::kRecordSize));
    bbs::BbsRecord stored;
    std::memcpy(&stored, after.data() + (c.position - 1) * bbs::kRecordSize, sizeof stored);
    EXPECT_EQ(stored.RecordNumber, c.position);
    EXPECT_EQ(stored.BbsName.str().substr(0, 3), "New");
  }
}

// The typed number lacks the listed area code and the name differs, yet the board counts as a
// duplicate of record 1.
TEST_F(BoardStoreTest, RefusesADuplicateThatArrivedMeanwhileAndAFullList) {
  WriteBoards({{"Starbase", "(800)555-1234", "A"}});
  bbs::BbsRecord board = NewBoard("Starbase II", "555-1234");
  long position = 0;
  std::string error;
  EXPECT_EQ(StoreNewBoard(&board, "555-1234", "Starbase II", "", &position, &error),
            Stored::kDuplicate);
  EXPECT_EQ(position, 1);

  {
    // The block closes the stream, so everything is flushed before the size is taken below.
    std::ofstream out("List.dat", std::ios::binary);
    // With 1 to 32767 all taken the next place is 32768, one past kMaxBoards. The empty number and
    // the name "Other" match none of these boards, so the limit is what refuses the add.
    for (long n = 1; n <= kMaxBoards; ++n) out << RecordBytes(MakeRecord(n, {"B", "1", "A"}));
  }
  const auto before = std::filesystem::file_size("List.dat");
  EXPECT_EQ(StoreNewBoard(&board, "", "Other", "", &position, &error), Stored::kListFull);
  EXPECT_EQ(error, "The list is full: it holds the 32767 boards a record's number can count.");
  EXPECT_EQ(std::filesystem::file_size("List.dat"), before);
}

// Five records end 366 bytes short of a page: the sixth goes part way in
// before the disk is full, and must be cut back off.
TEST(BoardStoreDisk, ARecordThatDoesNotFitIsCutBackOff) {
  std::string why;
  // The lambda's result tells which check failed: 1 for the outcome, 2 for the message, 3 for the
  // file's bytes.
  int status = bbs::RunOnSmallDisk(
      64 * 1024,
      [] {
        std::string list;
        for (int n = 1; n <= 5; ++n) list += RecordBytes(MakeRecord(n, {"B", "1", "A"}));
        bbs::ScratchDir::Put("List.dat", list);
        bbs::FillDisk();
        bbs::BbsRecord board = NewBoard("New", "999");
        long position = 0;
        std::string error;
        if (StoreNewBoard(&board, "999", "New", "", &position, &error) != Stored::kFailed) return 1;
        if (error !=
            "The board could not be stored (No space left on device); the list is as it was.") {
          std::fprintf(stderr, "message: %s\n", error.c_str());
          return 2;
        }
        return bbs::ScratchDir::Slurp("List.dat") == list ? 0 : 3;
      },
      &why);
  if (status == bbs::kNoSmallDisk) GTEST_SKIP() << why;
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace addedit
