/*
 * Guards access to the list with a file lock and settles any interrupted rebuild before the caller
 * goes on. LockList looks for a journal only once it holds the lock, and recovers under an
 * exclusive one. RecoverListAtStart goes through LockList too, then clears staged files that no
 * journal names. The path helpers decide where those files lie.
 */
#include "common/list_lock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "common/list_file.h"
#include "common/list_journal.h"
#include "door/dos_name.h"

namespace bbs {
namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

bool JournalLeft() {
  return Exists(std::string(kJournalName));
}

}  // namespace

bool LockList(door::LockKind kind, door::FileLock* lock, std::string* error) {
  if (!lock->Acquire(kListName, kind, error)) return false;
  if (!JournalLeft()) return true;
  // Recovery renames and removes files, so a shared holder must become exclusive first. If another
  // node finishes the recovery meanwhile, RecoverRebuild finds no journal and returns true.
  if (kind == door::LockKind::kShared &&
      !lock->Acquire(kListName, door::LockKind::kExclusive, error))
    return false;
  if (!RecoverRebuild(error)) {
    lock->Release();
    return false;
  }
  if (kind == door::LockKind::kShared) return lock->Acquire(kListName, kind, error);
  return true;
}

bool TakeDeleteTurn(door::FileLock* turn, std::string* error) {
  return turn->Acquire(kDeleteTurnName, door::LockKind::kExclusive, error);
}

void LockListForReading(door::FileLock* lock) {
  std::string ignored;
  LockList(door::LockKind::kShared, lock, &ignored);
}

bool RecoverListAtStart(std::string* error) {
  const std::string aside = std::string(kBackupAsideName);
  const std::string fresh = NewListPath(), freshState = NewStatePath();
  // Looked at without the lock, so a clean start takes none; the journal is checked again below
  // once the lock is held.
  if (!JournalLeft() && !Exists(aside) && !Exists(fresh) && !Exists(freshState)) return true;
  door::FileLock lock;
  if (!LockList(door::LockKind::kExclusive, &lock, error)) return false;
  // A rebuild stopped before its journal was in place leaves only these
  // (its journal aside among them: it is never made without LIST.NEW).
  if (!JournalLeft()) {
    ::unlink(aside.c_str());
    ::unlink(fresh.c_str());
    ::unlink(freshState.c_str());
    ::unlink(kJournalAsideName);
  }
  return true;
}

std::string ListTarget() {
  std::string named = door::ResolveName(kListName);
  struct stat st;
  if (::lstat(named.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return named;
  char resolved[PATH_MAX];
  if (::realpath(named.c_str(), resolved) == nullptr) return named;
  return resolved;
}

std::string NewListPath() {
  std::string target = ListTarget();
  std::size_t slash = target.rfind('/');
  // A target of /data/List.dat gives /data/LIST.NEW; a name without a slash gives plain LIST.NEW.
  if (slash == std::string::npos) return kRebuildName;
  return target.substr(0, slash + 1) + kRebuildName;
}

}  // namespace bbs
