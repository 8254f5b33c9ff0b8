// The import's write, through bfolio-admin import itself: killed at any
// moment, or short of disk, it leaves the old list or the whole import.
#include "admin/list_append.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>

#include "admin/admin_commands.h"
#include "common/bbs_record.h"
#include "common/list_journal.h"
#include "common/scratch_dir_for_test.h"
#include "common/small_disk_for_test.h"

namespace admin {
namespace {

using bbs::ScratchDir;

// A list of `listed` boards "L<n>" and a CSV of `imported` new ones.
void Directory(int listed, int imported) {
  ScratchDir::Put("BFOLIO.CFG", "DOOR.SYS\r\nDemo BBS\r\nSam\r\nSysop\r\nYES\r\n");
  std::string bytes;
  for (int n = 1; n <= listed; ++n) {
    bbs::BbsRecord r;
    r.Clear();
    r.RecordNumber = n;
    r.BbsName = "L" + std::to_string(n);
    r.BbsNumber = std::to_string(n);
    bytes.append(reinterpret_cast<const char*>(&r), sizeof r);
  }
  ScratchDir::Put("List.dat", bytes);
  std::string csv = "name,number\r\n";
  for (int n = 1; n <= imported; ++n)
    csv += "New " + std::to_string(n) + ",555-" + std::to_string(n) + "\r\n";
  ScratchDir::Put("new.csv", csv);
}

int Import(std::string* err = nullptr) {
  std::ostringstream out, error;
  const int status = RunAdmin({"import", "new.csv"}, out, error);
  if (err) *err = error.str();
  return status;
}

pid_t ImportInChild() {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) _exit(Import());
  return child;
}

bool Left(const char* name) {
  return std::filesystem::exists(name);
}

TEST(ImportWrite, KilledAtAnyMomentLeavesTheOldListOrTheWholeImport) {
  const int kListed = 3000, kImported = 300, kKills = 20;
  std::string before, after;
  std::chrono::microseconds span;
  {
    ScratchDir dir;
    Directory(kListed, kImported);
    before = ScratchDir::Slurp("List.dat");
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    waitpid(ImportInChild(), &status, 0);
    span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                 start);
    ASSERT_EQ(status, 0);
    after = ScratchDir::Slurp("List.dat");
    ASSERT_EQ(after.size(), before.size() + kImported * sizeof(bbs::BbsRecord));
  }
  std::mt19937 random(std::random_device{}());
  // Every other kill late in the run, where the new list is written and
  // put in place.
  std::uniform_int_distribution<long> early(0, span.count()),
      late(span.count() * 6 / 10, span.count());
  int oldSeen = 0, newSeen = 0;
  for (int k = 0; k < kKills; ++k) {
    ScratchDir dir;
    Directory(kListed, kImported);
    const pid_t child = ImportInChild();
    usleep(static_cast<useconds_t>(k % 2 == 0 ? early(random) : late(random)));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // The next start of the tool puts right what the kill left.
    std::ostringstream out, err;
    ASSERT_EQ(RunAdmin({"verify"}, out, err), kExitOk) << out.str() << err.str();
    const std::string list = ScratchDir::Slurp("List.dat");
    ASSERT_TRUE(list == before || list == after)
        << "kill " << k << ": " << list.size() << " bytes, neither list";
    (list == before ? oldSeen : newSeen) += 1;
    for (const char* gone : {"LIST.NEW", "LIST.OLD", bbs::kJournalName})
      ASSERT_FALSE(Left(gone)) << gone << " after kill " << k;
  }
  RecordProperty("old_lists", oldSeen);
  RecordProperty("new_lists", newSeen);
}

// Short of room for the new list, and then for the journal only: the list
// is as it was, and the message says so.
TEST(ImportWrite, AFullDiskLeavesTheListUnchangedAndSaysSo) {
  const int kListed = 40;
  const long kNewListPages = (kListed + 1) * sizeof(bbs::BbsRecord) / 4096 + 1;
  for (long freeBytes : {8 * 1024L, kNewListPages * 4096}) {
    SCOPED_TRACE(freeBytes);
    std::string why;
    const int status = bbs::RunOnSmallDisk(
        1024 * 1024,
        [&] {
          Directory(kListed, 1);
          const std::string before = ScratchDir::Slurp("List.dat");
          bbs::FillDisk();
          std::filesystem::resize_file("filler", std::filesystem::file_size("filler") - freeBytes);
          std::string err;
          if (Import(&err) != kExitFailed) return 1;
          if (err.rfind("bfolio-admin: List.dat is unchanged: Cannot write", 0) != 0) {
            std::fprintf(stderr, "message: %s", err.c_str());
            return 2;
          }
          if (ScratchDir::Slurp("List.dat") != before) return 3;
          for (const char* gone : {"LIST.NEW", bbs::kJournalName})
            if (Left(gone)) return 4;
          return 0;
        },
        &why);
    if (status == bbs::kNoSmallDisk) GTEST_SKIP() << why;
    EXPECT_EQ(status, 0);
  }
}

}  // namespace
}  // namespace admin
