/*
 * Runs VerifyList and RepairList on real files in scratch directories: helpers write a List.dat
 * record by record with its AD_ files, and the tests compare the findings, the lines reported done
 * and the bytes left on disk. One test kills a forked repair at random moments and lets the
 * start-up recovery finish before it looks; another runs the repair on a nearly full disk. The
 * helpers work on names relative to the current directory, so a scratch directory or small disk
 * has to be set up before they are called.
 */
#include "admin/list_check.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "common/bbs_record.h"
#include "common/list_journal.h"
#include "common/list_lock.h"
#include "common/scratch_dir_for_test.h"
#include "common/small_disk_for_test.h"
#include "door/text.h"

namespace admin {
namespace {

using bbs::ScratchDir;

// The text names its board, so a screen that ends up under another board's number is noticed,
// which a mere check that the file exists would miss.
std::string Screen(const std::string& board) {
  return "screen of " + board;
}

// Slots 1..n, every seventh a zero record holding a stray file, the others
// boards "B<slot>" with a screen naming them: a repair drops the zero
// records, so nearly every board and its file move down.
void DamagedAdvertisedList(int n) {
  std::string bytes;
  for (int slot = 1; slot <= n; ++slot) {
    bbs::BbsRecord r;
    r.Clear();
    // At slot 7 the record stays all zero, which makes it an empty slot and its AD_7 a file of no
    // board. Slot 8 then becomes record 7, so its screen needs the very name the stray file holds.
    if (slot % 7 == 0) {
      ScratchDir::Put(bbs::AdvertName(slot), "stray");
    } else {
      r.RecordNumber = slot;
      r.BbsName = "B" + std::to_string(slot);
      r.HasAdvert = 1;
      ScratchDir::Put(bbs::AdvertName(slot), Screen("B" + std::to_string(slot)));
    }
    bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  ScratchDir::Put("List.dat", bytes);
}

// Board names by position, "" for a zero record.
std::vector<std::string> Names() {
  const std::string bytes = ScratchDir::Slurp("List.dat");
  std::vector<std::string> names;
  // Only whole records are read; a shorter tail is left out, so the copy never runs past the end
  // of the bytes.
  for (std::size_t at = 0; at + bbs::kRecordSize <= bytes.size(); at += bbs::kRecordSize) {
    bbs::BbsRecord r;
    std::memcpy(&r, bytes.data() + at, sizeof r);
    names.push_back(door::TrimText(std::string(r.BbsName.view()).c_str()));
  }
  return names;
}

// Repairs in a process of its own, so that SIGKILL stops it as it would a real program. The caller
// must wait for the child.
pid_t RepairInChild() {
  pid_t child = fork();
  if (child == 0) {
    door::FileLock lock;
    std::vector<std::string> done;
    std::string error;
    // The lock is taken first, as RepairList expects its caller to hold it, and && skips the
    // repair if that fails. _exit ends the child without running the exit handlers and stream
    // flushes it inherited from the test process.
    _exit(bbs::LockList(door::LockKind::kExclusive, &lock, &error) &&
                  RepairList(std::time(nullptr), &done, &error)
              ? 0
              : 1);
  }
  return child;
}

// kill -9 at random moments of a repair that moves thousands of files;
// after the next start the directory holds the old list with every file
// where it was, or the repaired one with every file moved.
TEST(RepairList, SurvivesAKillAtAnyMoment) {
  const int kSlots = 3000;
  const int kKills = 16;
  const std::string kJournal = bbs::kJournalName;
  std::mt19937 random(std::random_device{}());
  std::chrono::microseconds span;  // how long one repair takes here
  {
    ScratchDir dir;
    DamagedAdvertisedList(kSlots);
    auto start = std::chrono::steady_clock::now();
    int status = 0;
    // An undisturbed repair is timed first, so that the kills below fit the speed of the machine.
    waitpid(RepairInChild(), &status, 0);
    ASSERT_EQ(status, 0);
    span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start);
  }
  int oldSeen = 0, newSeen = 0, journalsLeft = 0;
  for (int k = 0; k < kKills; ++k) {
    ScratchDir dir;
    DamagedAdvertisedList(kSlots);
    const std::string before = ScratchDir::Slurp("List.dat");
    pid_t child = RepairInChild();
    // The range reaches a fifth past the measured time, so some kills can land after the repair is
    // done. The child has not been waited for yet, so its process number is still its own and the
    // kill is harmless.
    std::uniform_int_distribution<long> when(0, span.count() * 12 / 10);
    usleep(static_cast<useconds_t>(when(random)));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // Counted before the recovery, which is expected to remove the journal.
    if (std::filesystem::exists(kJournal)) ++journalsLeft;
    std::string error;
    ASSERT_TRUE(bbs::RecoverListAtStart(&error)) << error;

    const std::vector<std::string> names = Names();
    // A finished repair cannot leave the same bytes, because it drops the zero records; any
    // difference therefore means the new list is in place.
    const bool repaired = ScratchDir::Slurp("List.dat") != before;
    if (repaired) {
      // 3000 slots hold 3000 / 7 = 428 zero records, so 2572 boards remain.
      ASSERT_EQ(names.size(), static_cast<std::size_t>(kSlots - kSlots / 7));
      std::vector<std::string> findings;
      ASSERT_TRUE(VerifyList(&findings, &error)) << error;
      EXPECT_EQ(findings, std::vector<std::string>{}) << "after kill " << k;
      ++newSeen;
    } else {
      ++oldSeen;
    }
    int screens = 0;
    // The iterator does not go down into the backup directory, so files moved there are not met
    // here.
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      const std::string file = entry.path().filename().string();
      if (file.rfind("AD_", 0) != 0) continue;
      const std::size_t n = std::stoul(file.substr(3));
      const std::string text = ScratchDir::Slurp(file);
      // This also guards the index names[n - 1] below: a file numbered past the end of the list
      // has no name to compare with.
      ASSERT_LE(n, names.size()) << file << " outlived its board after kill " << k;
      // A stray file is checked if it is still here but not counted, so the total below covers
      // boards' screens only.
      if (names[n - 1].empty() && !repaired) {
        EXPECT_EQ(text, "stray") << file;  // not yet moved into the backup
        continue;
      }
      ASSERT_EQ(text, Screen(names[n - 1])) << file << " after kill " << k;
      ++screens;
    }
    // The same 2572 holds for the old list and the new one, as a repair renames screens and drops
    // none of these boards.
    EXPECT_EQ(screens, kSlots - kSlots / 7) << "every board kept its screen";
    for (const std::string& gone : {std::string("LIST.NEW"), std::string("LIST.OLD"), kJournal})
      ASSERT_FALSE(std::filesystem::exists(gone)) << gone << " after kill " << k;
  }
  // How the kills fall is chance, so the counts are recorded for the reader and not asserted.
  RecordProperty("old_lists", oldSeen);
  RecordProperty("new_lists", newSeen);
  RecordProperty("journals_left", journalsLeft);
}

// A sound list of `n` boards "B<n>", numbered as the 16 bits hold them.
void SoundList(long n) {
  // Each board has its own name and telephone number, so none counts as a second listing, and with
  // HasAdvert 0 and no AD_ files the list gives no findings.
  std::string bytes;
  bytes.reserve(n * bbs::kRecordSize);
  for (long k = 1; k <= n; ++k) {
    bbs::BbsRecord r;
    r.Clear();
    r.RecordNumber = static_cast<int>(k);
    r.BbsName = "B" + std::to_string(k);
    r.BbsNumber = std::to_string(k);
    bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  ScratchDir::Put("List.dat", bytes);
}

std::vector<std::string> Verify() {
  std::vector<std::string> findings;
  std::string error;
  EXPECT_TRUE(VerifyList(&findings, &error)) << error;
  return findings;
}

std::vector<std::string> Repair(std::string* error) {
  std::vector<std::string> done;
  error->clear();
  // The result is dropped, so callers judge by the lines and *error. A time of 0 gives the backup
  // a fixed name, but one that depends on the local time zone, which is why the tests ask
  // Backups() for it.
  RepairList(0, &done, error);
  return done;
}

std::vector<std::string> Backups() {
  std::vector<std::string> dirs;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (entry.path().filename().string().rfind("BACKUP-", 0) == 0)
      dirs.push_back(entry.path().filename().string());
  return dirs;
}

// Past 32,767 the number reads negative and past 65,535 it starts again:
// neither is a finding, and a repair changes only what is wrong.
TEST(VerifyList, ComparesRecordNumbersModulo65536) {
  ScratchDir dir;
  // 70,000 passes both turning points: the last record's number is held as 70000 - 65536 = 4464.
  SoundList(70000);
  EXPECT_EQ(Verify(), std::vector<std::string>{});
  std::string error;
  EXPECT_EQ(Repair(&error), std::vector<std::string>{}) << error;
  // With no findings RepairList returns before it makes a backup, so even the directory must be
  // absent.
  EXPECT_EQ(Backups(), std::vector<std::string>{});

  const std::string before = ScratchDir::Slurp("List.dat");
  // The number lies beyond the last record, so the file is the only finding and no board's record
  // needs a change.
  ScratchDir::Put("AD_80000", "nobody's");
  EXPECT_EQ(Verify(), std::vector<std::string>{"AD_80000 belongs to no board"});
  const std::vector<std::string> done = Repair(&error);
  ASSERT_EQ(Backups().size(), 1u) << error;
  const std::string backup = Backups()[0];
  EXPECT_EQ(done, (std::vector<std::string>{
                      "List.dat copied to " + backup + "/List.dat",
                      "AD_80000 belonged to no board: moved to " + backup + "/AD_80000",
                  }));
  // The list was written anew all the same; equal bytes show that renumbering wraps each number
  // just as SoundList did.
  EXPECT_EQ(ScratchDir::Slurp("List.dat"), before);
}

// The same name (letter case aside) and number twice: reported, and the
// second listing dropped with its screen kept in the backup.
TEST(VerifyList, ReportsABoardListedTwiceAndRepairDropsTheSecond) {
  ScratchDir dir;
  SoundList(4);
  std::string bytes = ScratchDir::Slurp("List.dat");
  bbs::BbsRecord again;
  // Starting from a copy of record 1 keeps its telephone number, the other half of what makes two
  // listings the same board.
  std::memcpy(&again, bytes.data(), sizeof again);
  again.RecordNumber = 3;
  again.BbsName = "b1";  // B1 in other letters
  again.HasAdvert = 1;
  // Position 3 starts after two whole records, hence the factor 2; the board B3 is overwritten.
  std::memcpy(bytes.data() + 2 * bbs::kRecordSize, &again, sizeof again);
  ScratchDir::Put("List.dat", bytes);
  ScratchDir::Put("AD_3", Screen("b1"));
  ScratchDir::Put("AD_4", Screen("B4"));
  EXPECT_EQ(Verify(), (std::vector<std::string>{
                          "record 3 (b1): the same board as record 1 (the same name and number)",
                          "record 4 (B4): AD_4 is there but HasAdvert is 0",
                      }));
  std::string error;
  const std::vector<std::string> done = Repair(&error);
  ASSERT_EQ(Backups().size(), 1u) << error;
  const std::string backup = Backups()[0];
  // Backup lines come first, then the changes to records, then the journal's moves. AD_3 has to
  // leave before AD_4 can take its name.
  EXPECT_EQ(done, (std::vector<std::string>{
                      "List.dat copied to " + backup + "/List.dat",
                      "AD_3 moved to " + backup + "/AD_3",
                      "record 3 (b1) dropped: the same board as record 1",
                      "record 4 (B4) is now record 3",
                      "record 4 (B4): HasAdvert 0 set to 1",
                      "AD_4 moved to AD_3",
                  }));
  EXPECT_EQ(Names(), (std::vector<std::string>{"B1", "B2", "B4"}));
  EXPECT_EQ(ScratchDir::Slurp("AD_3"), Screen("B4"));
  EXPECT_EQ(ScratchDir::Slurp(backup + "/AD_3"), Screen("b1"));
  EXPECT_EQ(Verify(), std::vector<std::string>{});
}

// A repair that cannot make its backup, or then its new list, changes
// nothing: no backup directory is left, the file of no board is back where
// it was, and nothing is reported done.
TEST(RepairList, APartialLastRecordIsKeptOnlyWhenItHasAName) {
  // The two rounds differ only in the name, so it alone decides whether the cut-off record is
  // kept.
  for (const bool named : {false, true}) {
    ScratchDir dir;
    bbs::BbsRecord first;
    first.Clear();
    first.RecordNumber = 1;
    first.BbsName = "First";
    bbs::BbsRecord cut;
    cut.Clear();
    cut.RecordNumber = 2;
    cut.Owner = "JOHN SMITH";
    if (named) cut.BbsName = "Cut Short";
    std::string bytes(reinterpret_cast<const char*>(&first), sizeof first);
    bytes.append(reinterpret_cast<const char*>(&cut), 300);  // past the name, short of the rest
    ScratchDir::Put("List.dat", bytes);
    std::vector<std::string> done;
    std::string error;
    ASSERT_TRUE(RepairList(std::time(nullptr), &done, &error)) << error;
    const std::string repaired = ScratchDir::Slurp("List.dat");
    // A kept record is filled out to full length, so the file holds two whole records and not one
    // and 300 bytes.
    ASSERT_EQ(repaired.size(), (named ? 2u : 1u) * sizeof(bbs::BbsRecord)) << named;
    if (named) {
      bbs::BbsRecord kept;
      std::memcpy(&kept, repaired.data() + sizeof kept, sizeof kept);
      EXPECT_EQ(door::TrimText(kept.BbsName.view()), "Cut Short");
      EXPECT_EQ(kept.RecordNumber, 2);
    } else {
      EXPECT_NE(
          std::find(done.begin(), done.end(), "record 2 (a partial record with no name) dropped"),
          done.end());
    }
  }
}

TEST(RepairList, AFullDiskLeavesNothingBehind) {
  const int kBoards = 20;
  // Rounds the list's size up to whole 4096-byte pages, with one to spare when it divides evenly.
  const long kListPages = kBoards * bbs::kRecordSize / 4096 + 1;
  // With nothing free the copy for the backup already fails; with room for one list that copy fits
  // and the new list after it does not.
  for (long freeBytes : {0L, kListPages * 4096}) {
    SCOPED_TRACE(freeBytes);
    std::string why;
    const int status = bbs::RunOnSmallDisk(
        1024 * 1024,
        [&] {
          SoundList(kBoards);
          // The list itself is sound, so without this file there would be no finding and the
          // repair would return before writing anything.
          ScratchDir::Put("AD_99", "nobody's");
          const std::string before = ScratchDir::Slurp("List.dat");
          bbs::FillDisk();
          // Shrinking the filler gives back the wanted number of bytes on a disk that is otherwise
          // full.
          std::filesystem::resize_file("filler", std::filesystem::file_size("filler") - freeBytes);
          std::string error;
          const std::vector<std::string> done = Repair(&error);
          // Each failed check returns a number of its own, so the status compared below tells
          // which one it was.
          if (!done.empty() || error.find("Cannot write") == std::string::npos) {
            std::fprintf(stderr, "%zu lines done, error: %s\n", done.size(), error.c_str());
            return 1;
          }
          if (!Backups().empty()) return 2;
          if (ScratchDir::Slurp("List.dat") != before) return 3;
          // In the second round the file had already gone into the backup, so finding it here
          // shows that Undo brought it back.
          if (ScratchDir::Slurp("AD_99") != "nobody's") return 4;
          for (const char* gone : {"LIST.NEW", "LIST.JNL"})
            if (std::filesystem::exists(gone)) return 5;
          return 0;
        },
        &why);
    if (status == bbs::kNoSmallDisk) GTEST_SKIP() << why;
    EXPECT_EQ(status, 0);
  }
}

}  // namespace
}  // namespace admin
