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
#include "door/text.h"

namespace admin {
namespace {

using bbs::ScratchDir;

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
  for (std::size_t at = 0; at + bbs::kRecordSize <= bytes.size(); at += bbs::kRecordSize) {
    bbs::BbsRecord r;
    std::memcpy(&r, bytes.data() + at, sizeof r);
    names.push_back(door::TrimText(std::string(r.BbsName.view()).c_str()));
  }
  return names;
}

pid_t RepairInChild() {
  pid_t child = fork();
  if (child == 0) {
    door::FileLock lock;
    std::vector<std::string> done;
    std::string error;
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
    std::uniform_int_distribution<long> when(0, span.count() * 12 / 10);
    usleep(static_cast<useconds_t>(when(random)));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    if (std::filesystem::exists(kJournal)) ++journalsLeft;
    std::string error;
    ASSERT_TRUE(bbs::RecoverListAtStart(&error)) << error;

    const std::vector<std::string> names = Names();
    const bool repaired = ScratchDir::Slurp("List.dat") != before;
    if (repaired) {
      ASSERT_EQ(names.size(), static_cast<std::size_t>(kSlots - kSlots / 7));
      std::vector<std::string> findings;
      ASSERT_TRUE(VerifyList(&findings, &error)) << error;
      EXPECT_EQ(findings, std::vector<std::string>{}) << "after kill " << k;
      ++newSeen;
    } else {
      ++oldSeen;
    }
    int screens = 0;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      const std::string file = entry.path().filename().string();
      if (file.rfind("AD_", 0) != 0) continue;
      const std::size_t n = std::stoul(file.substr(3));
      const std::string text = ScratchDir::Slurp(file);
      ASSERT_LE(n, names.size()) << file << " outlived its board after kill " << k;
      if (names[n - 1].empty() && !repaired) {
        EXPECT_EQ(text, "stray") << file;  // not yet moved into the backup
        continue;
      }
      ASSERT_EQ(text, Screen(names[n - 1])) << file << " after kill " << k;
      ++screens;
    }
    EXPECT_EQ(screens, kSlots - kSlots / 7) << "every board kept its screen";
    for (const std::string& gone : {std::string("LIST.NEW"), std::string("LIST.OLD"), kJournal})
      ASSERT_FALSE(std::filesystem::exists(gone)) << gone << " after kill " << k;
  }
  RecordProperty("old_lists", oldSeen);
  RecordProperty("new_lists", newSeen);
  RecordProperty("journals_left", journalsLeft);
}

}  // namespace
}  // namespace admin
