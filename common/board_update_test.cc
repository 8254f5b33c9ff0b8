/*
 * Puts a known List.dat on disk, calls UpdateBoard or InstallAdvert with an OpenedBoard taken from
 * an earlier state of the list, and then compares the files with the result returned. WriteList
 * and ReadList carry whole records between a vector and the file, so a test can check the
 * neighbours of the changed board as well. The last test runs inside RunOnSmallDisk and reports by
 * a numeric status, which the test body turns into a skip, a pass or a failure.
 */
#include "common/board_update.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/scratch_dir_for_test.h"
#include "common/small_disk_for_test.h"

namespace bbs {
namespace {

// Equal arguments must give equal records, since one test stores one copy and opens another. The
// braces value-initialise the fields not set here.
BbsRecord Board(int number, const std::string& name) {
  BbsRecord r{};
  r.RecordNumber = number;
  r.BbsName = name;
  r.Owner = "ANN ODE";
  return r;
}

// The records' own memory is the file format, so this holds only while a BbsRecord takes
// kRecordSize bytes. An empty list makes an empty file.
void WriteList(const std::vector<BbsRecord>& boards) {
  std::string bytes(reinterpret_cast<const char*>(boards.data()), boards.size() * kRecordSize);
  ScratchDir::Put("List.dat", bytes);
}

// The division drops a partial record at the end of the file. An empty vector may have a null
// data(), so nothing is copied for it.
std::vector<BbsRecord> ReadList() {
  std::string bytes = ScratchDir::Slurp("List.dat");
  std::vector<BbsRecord> out(bytes.size() / kRecordSize);
  if (!out.empty()) std::memcpy(out.data(), bytes.data(), out.size() * kRecordSize);
  return out;
}

// The caller opened board C at position 3 of A, B, C, D; meanwhile the list
// became `now`.
TEST(UpdateBoard, SavesToTheBoardTheCallerOpenedWhereverItIsNow) {
  BbsRecord a = Board(1, "A"), b = Board(2, "B"), c = Board(3, "C"), d = Board(4, "D");
  // C and D as they stand once B is deleted: the same boards, each numbered one lower. C must
  // still be found as number 2 although it was opened as number 3.
  BbsRecord cDown = c, dDown = d, cChanged = c;
  cDown.RecordNumber = 2;
  dDown.RecordNumber = 3;
  cChanged.Location = "Elsewhere";
  struct Case {
    const char* what;
    std::vector<BbsRecord> now;
    Update result;
    long position;  // where the change landed; 0 for none
  } cases[] = {
      {"list unchanged", {a, b, c, d}, Update::kSaved, 3},
      {"B deleted: C moved down", {a, cDown, dDown}, Update::kSaved, 2},
      {"C deleted", {a, b, dDown}, Update::kGone, 0},
      {"C changed by another caller", {a, b, cChanged, d}, Update::kGone, 0},
      {"list emptied", {}, Update::kGone, 0},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    ScratchDir dir;
    WriteList(t.now);
    // The caller's view is the same in each case: C at position 3. Only the stored list differs.
    OpenedBoard opened{c, 3};
    std::string error;
    // No board starts with an advertisement, so HasAdvert marks the record that the change
    // reached.
    Update result = UpdateBoard(
        &opened,
        [](long, BbsRecord* r, std::string*) {
          r->HasAdvert = 1;
          return true;
        },
        &error);
    EXPECT_EQ(result, t.result) << error;
    std::vector<BbsRecord> after = ReadList();
    ASSERT_EQ(after.size(), t.now.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
      // Positions count from 1 and the index from 0: position 2 expects the change at index 1.
      // Position 0 matches no index, so a kGone case requires all records untouched.
      bool changed = static_cast<long>(i + 1) == t.position;
      EXPECT_EQ(after[i].HasAdvert, changed ? 1 : 0) << i;
      // The stored number wins over the opened one: C moved down keeps 2, not the 3 the caller
      // saw.
      EXPECT_EQ(after[i].RecordNumber, static_cast<int>(t.now[i].RecordNumber));
    }
    if (t.result == Update::kSaved) {
      EXPECT_EQ(opened.position, t.position);
      EXPECT_EQ(opened.original.HasAdvert, 1);  // found again by a later update
      EXPECT_EQ(UpdateBoard(
                    &opened, [](long, BbsRecord*, std::string*) { return true; }, &error),
                Update::kSaved);
    }
  }
}

TEST(UpdateBoard, ARefusedChangeWritesNothing) {
  ScratchDir dir;
  WriteList({Board(1, "A")});
  const std::string before = ScratchDir::Slurp("List.dat");
  OpenedBoard opened{Board(1, "A"), 1};
  std::string error;
  EXPECT_EQ(UpdateBoard(
                &opened,
                [](long at, BbsRecord* r, std::string* e) {
                  // The record is altered before the refusal, so the comparison below shows that
                  // the altered copy is dropped.
                  r->HasAdvert = 1;
                  *e = "Cannot install AD_" + std::to_string(at);
                  return false;
                },
                &error),
            Update::kFailed);
  // The callback's own text comes back unchanged, with the position it was given, 1.
  EXPECT_EQ(error, "Cannot install AD_1");
  EXPECT_EQ(ScratchDir::Slurp("List.dat"), before);
}

// A screen that cannot be written whole (a full disk) leaves the old
// screen and the stored record; one that can replaces both.
TEST(InstallAdvert, AFullDiskLeavesTheOldScreenAndTheRecord) {
  const std::string screen(8192, 'N');
  for (bool full : {true, false}) {
    SCOPED_TRACE(full ? "full disk" : "room enough");
    std::string why;
    // The status is 0 when all checks hold, or 1 to 6 for the check that failed. kNoSmallDisk
    // skips the test instead.
    int status = RunOnSmallDisk(
        1024 * 1024,
        [&] {
          BbsRecord stored = Board(1, "A");
          stored.HasAdvert = 1;
          WriteList({stored});
          ScratchDir::Put("AD_1", "old screen");
          const std::string before = ScratchDir::Slurp("List.dat");
          // The list and the old screen are stored first, while there is still room for them.
          FillDisk();
          // Emptying the filler gives its room back, so the two passes differ only in free space.
          if (!full) std::filesystem::resize_file("filler", 0);
          // The working copy differs from the stored record in both fields, so the later check can
          // tell that the edit was saved and that HasAdvert was set to 1 by the installation.
          BbsRecord working = stored;
          working.Location = "Changed";
          working.HasAdvert = 0;
          // The opened record is the stored one, not the edited one, because it has to match what
          // the list holds.
          OpenedBoard opened{stored, 1};
          std::string error;
          Update result = InstallAdvert(&opened, working, screen, &error);
          const std::string list = ScratchDir::Slurp("List.dat");
          const std::string advert = ScratchDir::Slurp("AD_1");
          if (full) {
            if (result != Update::kFailed ||
                error !=
                    "The screen was not installed; the old one stays: Cannot write AD_1: "
                    "No space left on device") {
              std::fprintf(stderr, "result %d: %s\n", static_cast<int>(result), error.c_str());
              return 1;
            }
            if (list != before || advert != "old screen") return 2;
          } else {
            if (result != Update::kSaved) return 3;
            // rfind with position 0 gives 0 only when the text begins with "Changed", so any other
            // result counts as a failure.
            if (ReadList()[0].HasAdvert != 1 || ReadList()[0].Location.str().rfind("Changed", 0))
              return 4;
            if (advert != screen) return 5;
          }
          // Checked on both passes: neither a failed nor a finished installation may leave a
          // temporary file.
          for (const auto& entry : std::filesystem::directory_iterator("."))
            if (entry.path().extension() == ".tmp") return 6;
          return 0;
        },
        &why);
    if (status == kNoSmallDisk) GTEST_SKIP() << why;
    EXPECT_EQ(status, 0);
  }
}

}  // namespace
}  // namespace bbs
