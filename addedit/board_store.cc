// The write goes straight to the locked file with one pwrite, so that a
// failure leaves a known length to cut back to.
#include "addedit/board_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "addedit/duplicate_check.h"
#include "common/list_file.h"
#include "common/list_lock.h"
#include "door/file_lock.h"

namespace addedit {
namespace {

bool NotStored(const std::string& why, std::string* error) {
  *error = "The board could not be stored (" + why + "); the list is as it was.";
  return false;
}

// Writes the record at `position` of the locked file; on failure puts back
// what was there (the bytes of a hole, or nothing past the old end).
bool WriteWhole(int fd, const bbs::BbsRecord& record, long position, std::string* error) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return NotStored(std::strerror(errno), error);
  const off_t offset = static_cast<off_t>(position - 1) * bbs::kRecordSize;
  char before[bbs::kRecordSize] = {};
  ssize_t had = ::pread(fd, before, sizeof before, offset);
  ssize_t put = ::pwrite(fd, &record, sizeof record, offset);
  int saved = errno;
  if (put == static_cast<ssize_t>(sizeof record)) {
    if (::fdatasync(fd) == 0) return true;
    saved = errno;
  } else if (put >= 0) {
    saved = ENOSPC;  // a short write: the disk filled
  }
  if (had > 0) (void)!::pwrite(fd, before, static_cast<std::size_t>(had), offset);
  (void)!::ftruncate(fd, st.st_size);
  return NotStored(std::strerror(saved), error);
}

}  // namespace

Stored StoreNewBoard(bbs::BbsRecord* record, std::string_view typedNumber,
                     std::string_view typedName, std::string_view typedAddress, long* position,
                     std::string* error) {
  door::FileLock lock;
  if (!bbs::LockList(door::LockKind::kExclusive, &lock, error)) return Stored::kFailed;
  bbs::ListFile list;
  bbs::BbsRecord scratch;
  if (!list.Open(error)) return Stored::kFailed;
  switch (FindNewPosition(list, typedNumber, typedName, &scratch, position, error, typedAddress)) {
    case WalkResult::kError:
      return Stored::kFailed;
    case WalkResult::kDuplicate:
      return Stored::kDuplicate;
    case WalkResult::kFreePosition:
      break;
  }
  list.Close();
  if (*position > kMaxBoards) {
    *error = kListFullMessage;
    return Stored::kListFull;
  }
  record->RecordNumber = static_cast<int>(*position);
  return WriteWhole(lock.Descriptor(), *record, *position, error) ? Stored::kStored
                                                                  : Stored::kFailed;
}

}  // namespace addedit
