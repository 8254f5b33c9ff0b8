// The rebuild walk and its commit. The advertisement files are found by one
// reading of the door directory; the walk plans their moves, the journal
// holds the plan, and the files move after the new list is in place.
#include "main/list_rebuild.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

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

// The number of an advertisement file name: "AD_" (any case) and the
// digits of a record number, no leading zero; 0 for any other name.
long AdvertNumber(const char* name) {
  if ((name[0] | 0x20) != 'a' || (name[1] | 0x20) != 'd' || name[2] != '_') return 0;
  const char* digits = name + 3;
  if (*digits < '1' || *digits > '9') return 0;
  long n = 0;
  for (const char* c = digits; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9' || c - digits >= 9) return 0;
    n = n * 10 + (*c - '0');
  }
  return n;
}

// The advertisement files of the door directory with numbers up to the old
// list's length, as one reading of it found them: by number, whether
// "AD_n" itself is there, and any other spellings.
struct AdvertFiles {
  std::vector<bool> exact;
  std::map<long, std::vector<std::string>> others;
};

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

AdvertFiles ReadAdvertFiles(long upTo) {
  AdvertFiles files;
  files.exact.assign(static_cast<std::size_t>(upTo) + 1, false);
  std::unique_ptr<DIR, DirCloser> dir(::opendir("."));
  if (!dir) return files;
  while (dirent* entry = ::readdir(dir.get())) {
    long n = AdvertNumber(entry->d_name);
    if (n == 0 || n > upTo) continue;
    if (entry->d_name[0] == 'A' && entry->d_name[1] == 'D')
      files.exact[n] = true;
    else
      files.others[n].push_back(entry->d_name);
  }
  return files;
}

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

struct Walk {
  long oldCount = 0;            // records in the old list, a trailing part record included
  long firstDrop = 0;           // the first old position dropped
  std::vector<long> movedFrom;  // old positions of the boards that moved, ascending
  std::vector<long> movedTo;
};

// Copies every board but the deleted one into the new list.
bool CopyBoards(const std::string& oldPath, const std::string& newPath, long deleted, Walk* walk,
                std::string* error) {
  // Made here under its own spelling, so that opening it is no case-blind
  // search of the directory, and never through a link.
  bbs::ListFile oldList, newList;
  if (!oldList.Open(oldPath, error) || !newList.Create(newPath, error)) return false;
  walk->oldCount = static_cast<long>(std::ceil(oldList.RecordCount()));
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
  // On the disk before the lock turns exclusive: the journal's own flush
  // would otherwise wait for these blocks while every other node waits.
  return newList.Flush(error);
}

// The files to remove and to move: every file from the first dropped
// position to the old list's end either follows its board or goes, so that
// none is left under a number that now belongs to another board. A file
// goes with its board whatever HasAdvert says, as the flag and the file are
// not always in step.
void PlanAdverts(const Walk& walk, const AdvertFiles& files, bbs::RebuildJournal* journal) {
  std::size_t next = 0;  // the first moved board not yet passed
  for (long n = walk.firstDrop; n >= 1 && n <= walk.oldCount; ++n) {
    auto other = files.others.find(n);
    if (!files.exact[n] && other == files.others.end()) continue;
    std::vector<std::string> names;
    if (files.exact[n]) names.push_back(bbs::AdvertName(static_cast<int>(n)));
    if (other != files.others.end())
      names.insert(names.end(), other->second.begin(), other->second.end());
    while (next < walk.movedFrom.size() && walk.movedFrom[next] < n) ++next;
    std::size_t keep = 0;  // how many names move: the first, when the board moved
    if (next < walk.movedFrom.size() && walk.movedFrom[next] == n) {
      keep = 1;
      long shift = n - walk.movedTo[next];
      std::vector<bbs::AdvertMove>& moves = journal->moves;
      if (files.exact[n] && !moves.empty() && moves.back().name.empty() &&
          moves.back().shift == shift && moves.back().from + moves.back().count == n)
        ++moves.back().count;
      else
        moves.push_back({n, 1, shift, files.exact[n] ? "" : names[0]});
    }
    for (std::size_t i = keep; i < names.size(); ++i) journal->removals.push_back(names[i]);
  }
}

bool Abandon(const bbs::RebuildJournal& journal, const std::string& why, std::string* error) {
  ::unlink(journal.newPath.c_str());  // ours: the lock has been held since it was made
  bbs::AbandonRebuild(journal);
  *error = std::string(kNotRebuilt) + ": " + why;
  return false;
}

}  // namespace

bool RebuildList(long deleted, std::string* why) {
  return RebuildList(deleted, why, nullptr);
}

namespace {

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
  AdvertFiles files = ReadAdvertFiles(walk.oldCount);
  PlanAdverts(walk, files, &journal);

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

bool RebuildList(long deleted, std::string* why, door::FileLock* listLock) {
  bbs::StagedCommit staged;  // goes after the lock: the backup it replaced is freed then
  const bool rebuilt = Rebuild(deleted, listLock, &staged, why);
  if (listLock != nullptr) listLock->Release();
  return rebuilt;
}

}  // namespace bfmain
