// The rebuild walk. Failures inside the walk go to the failure policy,
// which carries on past most of them (a rename onto a name that is already
// there, as happens to every board before the deleted one); any read or
// write that failed keeps the new list from replacing the old one.
#include "main/list_rebuild.h"

#include <fcntl.h>
#include <unistd.h>

#include "common/bbs_record.h"
#include "common/list_file.h"
#include "door/dos_name.h"
#include "main/dos_files.h"

namespace bfmain {
namespace {

// Passes a failed step to the policy; false when the new list is spoilt.
bool Step(bool ok, const Fault& fault) {
  if (!ok) OnFailure(fault);
  return ok;
}

bool ListStep(bool ok, const std::string& error) {
  return Step(ok, {Failure::kOther, error});
}

void MoveAdvert(const bbs::BbsRecord& record, long from, long to) {
  if (record.HasAdvert != 1 || !DosFileExists(bbs::AdvertName(from))) return;
  Fault fault;
  Step(RenameNoReplace(bbs::AdvertName(from), bbs::AdvertName(to), &fault), fault);
}

void DropAdvert(bbs::BbsRecord* record) {
  if (record->HasAdvert == 1 && DosFileExists(bbs::AdvertName(record->RecordNumber))) {
    Fault fault;
    Step(RemoveIfExists(bbs::AdvertName(record->RecordNumber), &fault), fault);
  }
  record->HasAdvert = 0;
}

// Starts the disk writing what the walk has written so far, so that the
// flush at the end finds little left to wait for.
class EarlyWriteback {
 public:
  EarlyWriteback() : fd_(::open(door::ResolveName(kRebuildName).c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~EarlyWriteback() {
    if (fd_ >= 0) ::close(fd_);
  }
  void Every(long records) {
    if (fd_ >= 0 && records % 1024 == 0) ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
  }

 private:
  int fd_;
};

// Copies the old list into the new one; false when a record was lost.
bool CopyBoards(bbs::ListFile& oldList, bbs::ListFile& newList, long marked) {
  bool whole = true;
  EarlyWriteback writeback;
  bbs::BbsRecord record;
  std::string error;
  for (long current = 1, position = 1;; ++current, ++position) {
    SetContext(Context::kRebuild);
    if (!ListStep(oldList.Read(current, &record, &error), error)) return false;
    MoveAdvert(record, current, position);
    if (record.RecordNumber != 0) record.RecordNumber = static_cast<int>(position);
    if (current == marked) {
      --position;
      DropAdvert(&record);
      continue;
    }
    if (record.RecordNumber == 0) return whole;
    whole &= ListStep(newList.Write(position, record, &error), error);
    writeback.Every(position);
  }
}

bool Abandon(const Fault& fault, Fault* out) {
  Fault ignored;
  RemoveIfExists(kRebuildName, &ignored);
  *out = fault;
  return false;
}

}  // namespace

bool RebuildList(long marked, Fault* fault) {
  SetContext(Context::kRebuild);
  Fault step;
  // A new list left by an earlier rebuild that was stopped part way.
  if (!RemoveIfExists(kRebuildName, &step)) return Abandon(step, fault);
  if (!RemoveIfExists(kBackupName, &step) || !LinkOrCopy(bbs::kListName, kBackupName, &step))
    return Abandon(step, fault);

  bbs::ListFile oldList, newList;
  std::string error;
  if (!oldList.Open(kBackupName, &error) || !newList.Open(kRebuildName, &error))
    return Abandon({Failure::kOther, error}, fault);
  bool whole = CopyBoards(oldList, newList, marked);
  // The new list goes to the file system whole before it replaces the old
  // one, so a stopped program never leaves a part list as List.dat. The
  // rebuild does not wait for the disk: the old list stays on it, whole,
  // as LIST.BAK, and the file system's replace-by-rename ordering covers
  // the new one.
  if (whole && !newList.FlushBuffer(&error)) whole = false;
  oldList.Close();
  newList.Close();
  if (!whole)
    return Abandon({Failure::kOther,
                    "The list was not rebuilt; " + std::string(bbs::kListName) + " is unchanged"},
                   fault);
  if (!RenameReplacing(kRebuildName, bbs::kListName, &step)) return Abandon(step, fault);
  return true;
}

}  // namespace bfmain
