// The state file's part in the rebuild journal: it goes into place with the
// list or not at all. (The list's and the advertisements' part is tested
// with the delete that drives it, main/list_rebuild_test.cc.)
#include "common/list_journal.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "common/board_state.h"
#include "common/list_file.h"
#include "common/list_lock.h"
#include "common/scratch_dir_for_test.h"
#include "door/file_lock.h"

namespace bbs {
namespace {

// A rebuild of List.dat ("old" to "new") that also stages LIST.STA's new
// text, stopped just after its journal is written: nothing renamed yet.
RebuildJournal StoppedBeforeCommit() {
  ScratchDir::Put(kListName, "old list");
  ScratchDir::Put(kStateName, "old state\n");
  RebuildJournal journal;
  std::string error;
  EXPECT_TRUE(StartRebuild(&journal, &error)) << error;
  ScratchDir::Put(journal.newPath, "new list");
  EXPECT_TRUE(StageStateFile(&journal, "new state\n", &error)) << error;
  struct stat st;
  EXPECT_EQ(::stat(journal.newPath.c_str(), &st), 0);
  journal.newDevice = st.st_dev;
  journal.newInode = st.st_ino;
  EXPECT_TRUE(WriteJournal(journal, &error)) << error;
  return journal;
}

TEST(StateInJournal, GoesIntoPlaceWithTheList) {
  ScratchDir dir;
  RebuildJournal journal = StoppedBeforeCommit();
  std::string error;
  ASSERT_EQ(CommitRebuild(&journal, &error), Commit::kDone) << error;
  EXPECT_EQ(ScratchDir::Slurp(kListName), "new list");
  EXPECT_EQ(ScratchDir::Slurp(kStateName), "new state\n");
  for (const char* gone : {kStateRebuildName, kJournalName})
    EXPECT_FALSE(std::filesystem::exists(gone)) << gone;
}

TEST(StateInJournal, RecoveryFinishesOrUndoesBothTogether) {
  for (const bool listCommitted : {false, true}) {
    ScratchDir dir;
    RebuildJournal journal = StoppedBeforeCommit();
    if (listCommitted) {
      ASSERT_EQ(::rename(journal.newPath.c_str(), kListName), 0);
    }
    std::string error;
    ASSERT_TRUE(RecoverRebuild(&error)) << error;
    EXPECT_EQ(ScratchDir::Slurp(kListName), listCommitted ? "new list" : "old list");
    EXPECT_EQ(ScratchDir::Slurp(kStateName), listCommitted ? "new state\n" : "old state\n");
    for (const char* gone : {kStateRebuildName, kJournalName, kRebuildName})
      EXPECT_FALSE(std::filesystem::exists(gone)) << gone;
  }
}

TEST(StateInJournal, AJournalNamingOnlyHalfTheStateIsNotWhole) {
  ScratchDir dir;
  ScratchDir::Put(kJournalName,
                  "BFOLIO REBUILD 1\nlist List.dat\nnew 1 2 LIST.NEW\ndeleted 0\n"
                  "statefile LIST.STA\nend\n");
  RebuildJournal journal;
  std::string error;
  EXPECT_FALSE(ReadJournal(&journal, &error));
  EXPECT_EQ(error, "LIST.JNL is not a rebuild journal (at \"end\")");
}

// A delete stages its commit under the shared lock: until the commit,
// readers find no journal to recover and read the old list; a program
// stopped there leaves nothing the next start keeps.
TEST(StagedCommit, ReadersKeepTheOldListUntilTheCommit) {
  for (const bool committed : {false, true}) {
    SCOPED_TRACE(committed ? "committed" : "stopped before the commit");
    ScratchDir dir;
    ScratchDir::Put(kListName, "old list");
    std::string error;
    {
      door::FileLock deleter;
      ASSERT_TRUE(LockList(door::LockKind::kShared, &deleter, &error)) << error;
      RebuildJournal journal;
      ASSERT_TRUE(StartRebuild(&journal, &error)) << error;
      ScratchDir::Put(journal.newPath, "new list");
      StagedCommit staged;
      ASSERT_TRUE(staged.Stage(&journal, &error)) << error;
      EXPECT_TRUE(std::filesystem::exists(kJournalAsideName));
      EXPECT_FALSE(std::filesystem::exists(kJournalName));
      door::FileLock reader;
      ASSERT_TRUE(LockList(door::LockKind::kShared, &reader, &error)) << error;
      EXPECT_EQ(ScratchDir::Slurp(kListName), "old list");
      reader.Release();
      if (committed) {
        ASSERT_TRUE(deleter.Change(door::LockKind::kExclusive, &error)) << error;
        ASSERT_EQ(CommitRebuild(&journal, &staged, &error), Commit::kDone) << error;
      }
    }
    ASSERT_TRUE(RecoverListAtStart(&error)) << error;
    EXPECT_EQ(ScratchDir::Slurp(kListName), committed ? "new list" : "old list");
    for (const char* gone : {kJournalAsideName, kJournalName, kRebuildName})
      EXPECT_FALSE(std::filesystem::exists(gone)) << gone;
  }
}

TEST(StateInJournal, AStartRemovesAStagedStateNoJournalNames) {
  ScratchDir dir;
  ScratchDir::Put(kStateRebuildName, "left by a killed rebuild\n");
  std::string error;
  ASSERT_TRUE(RecoverListAtStart(&error)) << error;
  EXPECT_FALSE(std::filesystem::exists(kStateRebuildName));
}

}  // namespace
}  // namespace bbs
