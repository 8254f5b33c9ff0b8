// The rebuild walk and its commit. The advertisement files are found by one
// reading of the door directory; the walk plans their moves, the journal
// holds the plan, and the files move after the new list is in place.
#include "main/list_rebuild.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "common/advert_files.h"
#include "common/bbs_record.h"
#include "common/list_file.h"
#include "common/list_lock.h"
#include "common/list_walk.h"
#include "door/hangup.h"
#include "main/dos_files.h"

namespace bfmain {
namespace {

constexpr long kRecordsBetweenHangupTests = 1024;
constexpr const char* kNotRebuilt = "The list was not rebuilt; List.dat is unchanged";

// Starts the disk writing what the walk has written so far, so that the
// flush at the end finds little left to wait for.
class EarlyWriteback {
 public:
  explicit EarlyWriteback(const std::string& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~EarlyWriteback() {
    if (fd_ >= 0) ::close(fd_);
  }
  void Every(long records) {
    if (fd_ >= 0 && records % 1024 == 0) ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
  }

 private:
  int fd_;
};

using Walk = bbs::ListMoves;

// Copies every board but the deleted one into the new list.
bool CopyBoards(const std::string& oldPath, const std::string& newPath, long deleted, Walk* walk,
                std::string* error) {
  // Made here under its own spelling, so that opening it is no case-blind
  // search of the directory, and never through a link.
  bbs::ListFile oldList, newList;
  if (!oldList.Open(oldPath, error) || !newList.Create(newPath, error)) return false;
  walk->oldCount = oldList.LastRecord();
  EarlyWriteback writeback(newPath);
  long position = 0;
  bool failed = false;
  const bbs::RecordVisit drop = [&](long current, const bbs::BbsRecord&) {
    if (walk->firstDrop == 0) walk->firstDrop = current;
    return bbs::Walk::kGoOn;
  };
  const auto copy = [&](long current, const bbs::BbsRecord& board) {
    if (current % kRecordsBetweenHangupTests == 0 && door::HangupSignalled()) {
      *error = "the line was hung up";
      failed = true;
      return bbs::Walk::kStop;
    }
    if (current == deleted) return drop(current, board);
    ++position;
    bbs::BbsRecord record = board;
    record.RecordNumber = static_cast<int>(position);
    if (!newList.Write(position, record, error)) {
      failed = true;
      return bbs::Walk::kStop;
    }
    writeback.Every(position);
    if (position != current) {
      walk->movedFrom.push_back(current);
      walk->movedTo.push_back(position);
    }
    return bbs::Walk::kGoOn;
  };
  if (!bbs::ForEachBoard(oldList, copy, {.empty = &drop}, error) || failed) return false;
  // On the disk before the commit, and before the lock turns exclusive, so
  // that no other node waits for these blocks.
  return newList.Flush(error);
}

bool Abandon(const bbs::RebuildJournal& journal, const std::string& why, std::string* error) {
  ::unlink(journal.newPath.c_str());  // ours: the lock has been held since it was made
  bbs::AbandonRebuild(journal);
  *error = std::string(kNotRebuilt) + ": " + why;
  return false;
}

// The rebuild up to its commit, staged under whatever lock the caller holds.
bool Rebuild(long deleted, door::FileLock* listLock, bbs::StagedCommit* staged, std::string* why) {
  SetContext(Context::kRebuild);
  bbs::RebuildJournal journal;
  journal.deleted = deleted;
  std::string error;
  if (!bbs::StartRebuild(&journal, &error)) {
    *why = std::string(kNotRebuilt) + ": " + error;
    return false;
  }

  Walk walk;
  if (!CopyBoards(journal.listPath, journal.newPath, deleted, &walk, &error))
    return Abandon(journal, error, why);
  bbs::PlanAdverts(walk, bbs::ReadAdvertFiles(walk.oldCount), &journal);

  // The old list is kept aside while it cannot change (a shared lock is
  // enough for that); a program stopped before the journal is in place
  // leaves only files the next start removes.
  std::string step;
  if (::link(journal.listPath.c_str(), bbs::kBackupAsideName) != 0 &&
      LinkOrCopy(journal.listPath, bbs::kBackupAsideName, &step) != Failure::kNone)
    return Abandon(journal, step, why);
  if (!staged->Stage(&journal, &error)) return Abandon(journal, error, why);
  // From here on the list changes: the lock must be exclusive.
  if (listLock != nullptr && listLock->Kind() != door::LockKind::kExclusive &&
      !listLock->Change(door::LockKind::kExclusive, &error))
    return Abandon(journal, error, why);
  switch (bbs::CommitRebuild(&journal, staged, &error)) {
    case bbs::Commit::kDone:
      return true;
    case bbs::Commit::kUnchanged:
      *why = std::string(kNotRebuilt) + ": " + error;
      return false;
    case bbs::Commit::kFilesPending:
      break;
  }
  *why =
      "The board was deleted; its advertisement screens are set right at the next start: " + error;
  return false;
}

}  // namespace

bool RebuildList(long deleted, std::string* why) {
  return RebuildList(deleted, why, nullptr);
}

bool RebuildList(long deleted, std::string* why, door::FileLock* listLock) {
  bbs::StagedCommit staged;  // goes after the lock: the backup it replaced is freed then
  const bool rebuilt = Rebuild(deleted, listLock, &staged, why);
  if (listLock != nullptr) listLock->Release();
  return rebuilt;
}

}  // namespace bfmain
