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
#include "door/file_lock.h"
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

// Every advertisement file of the door directory by number; where case
// variants of one name exist, the exact "AD_n" comes first.
using AdvertFiles = std::map<long, std::vector<std::string>>;

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

AdvertFiles ReadAdvertFiles() {
  AdvertFiles files;
  std::unique_ptr<DIR, DirCloser> dir(::opendir("."));
  if (!dir) return files;
  while (dirent* entry = ::readdir(dir.get())) {
    long n = AdvertNumber(entry->d_name);
    if (n == 0) continue;
    std::vector<std::string>& names = files[n];
    names.push_back(entry->d_name);
    if (names.back() == bbs::AdvertName(static_cast<int>(n)))
      std::swap(names.front(), names.back());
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
  bbs::ListFile oldList, newList;
  if (!oldList.Open(oldPath, error) || !newList.Open(newPath, error)) return false;
  walk->oldCount = static_cast<long>(std::ceil(oldList.RecordCount()));
  EarlyWriteback writeback(newPath);
  bbs::BbsRecord record;
  long position = 0;
  for (long current = 1; current <= walk->oldCount; ++current) {
    if (current % kRecordsBetweenHangupTests == 0 && door::HangupSignalled()) {
      *error = "the line was hung up";
      return false;
    }
    if (!oldList.Read(current, &record, error)) return false;
    if (current == deleted || !bbs::HoldsBoard(record, current)) {
      if (walk->firstDrop == 0) walk->firstDrop = current;
      continue;
    }
    ++position;
    record.RecordNumber = static_cast<int>(position);
    if (!newList.Write(position, record, error)) return false;
    writeback.Every(position);
    if (position != current) {
      walk->movedFrom.push_back(current);
      walk->movedTo.push_back(position);
    }
  }
  return newList.FlushBuffer(error);
}

// The files to remove and to move: every file from the first dropped
// position to the old list's end either follows its board or goes, so that
// none is left under a number that now belongs to another board. A file
// goes with its board whatever HasAdvert says, as the flag and the file are
// not always in step.
void PlanAdverts(const Walk& walk, const AdvertFiles& files, bbs::RebuildJournal* journal) {
  std::size_t next = 0;
  for (auto it = files.lower_bound(walk.firstDrop); it != files.end() && it->first <= walk.oldCount;
       ++it) {
    while (next < walk.movedFrom.size() && walk.movedFrom[next] < it->first) ++next;
    bool moves = next < walk.movedFrom.size() && walk.movedFrom[next] == it->first;
    for (std::size_t i = 0; i < it->second.size(); ++i) {
      if (moves && i == 0)
        journal->moves.push_back({it->second[0], walk.movedTo[next]});
      else
        journal->removals.push_back(it->second[i]);
    }
  }
}

bool Abandon(const bbs::RebuildJournal& journal, const std::string& why, Fault* fault) {
  Fault ignored;
  RemoveIfExists(journal.newPath, &ignored);  // ours: the lock has been held since it was made
  bbs::AbandonRebuild(journal);
  *fault = {Failure::kOther, std::string(kNotRebuilt) + ": " + why};
  return false;
}

bool Identify(const std::string& path, bbs::RebuildJournal* journal, std::string* error) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) {
    *error = "Cannot read " + path + ": " + std::strerror(errno);
    return false;
  }
  journal->newDevice = st.st_dev;
  journal->newInode = st.st_ino;
  return true;
}

}  // namespace

bool RebuildList(long deleted, Fault* fault) {
  SetContext(Context::kRebuild);
  bbs::RebuildJournal journal;
  journal.listPath = bbs::ListTarget();
  journal.newPath = bbs::NewListPath();
  journal.deleted = deleted;
  std::string error;
  // Left by a rebuild stopped before it wrote its journal.
  Fault step;
  if (!RemoveIfExists(journal.newPath, &step) || !RemoveIfExists(bbs::kBackupAsideName, &step)) {
    *fault = {step.kind, std::string(kNotRebuilt) + ": " + step.message};
    return false;
  }

  AdvertFiles files = ReadAdvertFiles();
  Walk walk;
  if (!CopyBoards(journal.listPath, journal.newPath, deleted, &walk, &error) ||
      !Identify(journal.newPath, &journal, &error))
    return Abandon(journal, error, fault);
  PlanAdverts(walk, files, &journal);

  // The new list is locked before it becomes List.dat, so that a node
  // arriving after the rename waits until the files have moved.
  door::FileLock newLock;
  if (!newLock.Acquire(journal.newPath, door::LockKind::kExclusive, &error,
                       std::chrono::milliseconds{0}))
    return Abandon(journal, error, fault);
  if (!LinkOrCopy(journal.listPath, bbs::kBackupAsideName, &step))
    return Abandon(journal, step.message, fault);
  if (!bbs::WriteJournal(journal, &error)) return Abandon(journal, error, fault);
  if (door::HangupSignalled()) return Abandon(journal, "the line was hung up", fault);
  if (::rename(journal.newPath.c_str(), journal.listPath.c_str()) != 0)
    return Abandon(journal, "Cannot rename " + journal.newPath + ": " + std::strerror(errno),
                   fault);

  bbs::Finish finish;
  if (!bbs::FinishRebuild(journal, /*justCommitted=*/true, &finish, &error)) {
    *fault = {Failure::kOther,
              "The board was deleted; its advertisement screens are set right at the next start: " +
                  error};
    return false;
  }
  return true;
}

}  // namespace bfmain
