// Locks on the files several nodes share (List.dat, the log, ...): one
// open-file-description record lock over the whole file, shared or
// exclusive, taken with a bounded wait.
//
// Use:
//   door::FileLock lock;
//   std::string error;
//   if (!lock.Acquire("List.dat", door::LockKind::kExclusive, &error)) {
//     ... tell the caller `error` and change nothing ...
//   }
//   ... read-modify-write the file; the lock goes when `lock` does ...
//
// Rules every user keeps:
// - The lock belongs to the FileLock object (its own open file
//   description), not to the process: a second FileLock on the same file in
//   the same process conflicts with the first like another node's would.
//   Take one lock per file per step, and open the file for the work itself
//   as usual (another open of the same path is fine while the lock is held).
// - Closing the descriptor, the object's destruction, and the death of the
//   process (kill -9 included) all release the lock.
// - A file that is replaced by rename (List.dat by the rebuild) is handled:
//   when the name no longer leads to the file locked once the lock is
//   granted, the lock is dropped and taken again on the file the name leads
//   to now, within the same wait. Whoever replaces such a file does it while
//   holding the exclusive lock on the old one.
// - The wait is bounded (kLockWait unless told otherwise) and ends early
//   when the host hangs up (SIGHUP or SIGTERM), so a stop is never held up
//   by a lock.
// - The lock on List.dat covers the whole list: List.dat itself, LIST.BAK,
//   the AD_n files and the rebuild's journal. Take it shared to read the
//   list, exclusive before changing any of them.
// - Names are DOS names: resolved ignoring case, a missing file is created
//   empty (mode 0666 less the umask). A symbolic link to a file is
//   followed: the lock is on the target; a dangling one is an error, never
//   a file made where it points. With Links::kRefuse (a lock file the door
//   keeps in a node's folder) a link is an error whatever it points to, and
//   the file is opened as OpenOwnFile opens it.
#ifndef BOARDFOLIO_DOOR_FILE_LOCK_H_
#define BOARDFOLIO_DOOR_FILE_LOCK_H_

#include <chrono>
#include <string>

#include "door/replace_file.h"

namespace door {

enum class LockKind { kShared, kExclusive };

// How long a lock is waited for before the caller is told.
inline constexpr std::chrono::milliseconds kLockWait{5000};

class FileLock {
 public:
  FileLock() = default;
  ~FileLock() { Release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;

  // Takes the lock on `dosName`, waiting at most `wait`. Any lock this
  // object held before is released first. On failure nothing is held and
  // *error names the file, for example
  //   "List.dat is in use by another node; try again in a moment"
  // (the wait ran out),
  //   "Gave up waiting for List.dat: the line was hung up"
  // or "Cannot lock List.dat: <system error>"; with Links::kRefuse a link
  // at the name gives "Cannot write <path>: it is a symbolic link".
  bool Acquire(const std::string& dosName, LockKind kind, std::string* error,
               std::chrono::milliseconds wait = kLockWait, Links links = Links::kFollow);
  // Changes a held lock's kind in place, with the same wait (a shared lock
  // becoming exclusive waits for the other readers to finish).
  bool Change(LockKind kind, std::string* error, std::chrono::milliseconds wait = kLockWait);
  void Release();
  bool Held() const { return fd_ >= 0; }
  LockKind Kind() const { return kind_; }
  // The locked file, open for reading (and writing when allowed); -1 when
  // nothing is held. Owned by this object.
  int Descriptor() const { return fd_; }

 private:
  enum class Try { kGranted, kBusy, kFailed };
  Try TryOnce(LockKind kind, int command, std::string* error);
  bool WaitFor(LockKind kind, std::chrono::milliseconds wait, std::string* error);
  bool StillNamed() const;
  bool OpenFile(std::string* error);

  int fd_ = -1;
  LockKind kind_ = LockKind::kShared;
  Links links_ = Links::kFollow;
  std::string name_;  // as the caller gave it, for messages
  std::string path_;  // resolved
};

}  // namespace door

#endif  // BOARDFOLIO_DOOR_FILE_LOCK_H_
