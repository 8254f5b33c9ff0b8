// Rebuilding the list after a deletion: every board but the deleted one is
// copied into a new list, renumbered to its new position, and its
// advertisement file moves along. All or nothing: the new list is written
// aside and renamed into place, and the advertisement files move only after
// that, under a journal (common/list_journal.h), so a program stopped at any
// moment leaves the old list with every file where it was, or the new list
// with every file moved (finished by the next start). The deletion mark
// "DELETED RECORD" goes only into LIST.BAK, the old list kept.
//
// Damaged lists: the whole file is walked, to its last byte, not to the
// first record numbered 0. An empty slot (bbs::HoldsBoard: a record
// numbered 0, or of zero bytes where the 16-bit number wraps) is dropped
// and every board after it is kept and renumbered, so nothing after a hole
// or past the wrap is lost. A trailing part record that holds a board is
// kept, filled out with zero bytes.
#ifndef BOARDFOLIO_MAIN_LIST_REBUILD_H_
#define BOARDFOLIO_MAIN_LIST_REBUILD_H_

#include "common/list_journal.h"
#include "door/file_lock.h"
#include "main/failure_policy.h"

namespace bfmain {

inline constexpr const char* kBackupName = bbs::kBackupName;
inline constexpr const char* kRebuildName = bbs::kRebuildName;

// Deletes the board at `deleted` (a position of the list as it is now). The
// caller holds the list's exclusive lock (bbs::LockList). Runs under context
// code 6. Returns false with a message for the caller when the list was not
// changed, or (rarely) when it was but its advertisement files could not
// all be moved yet.
bool RebuildList(long deleted, std::string* why);
// The same for a caller that holds the list's lock shared (`listLock`):
// other nodes read the old list while the new one is written aside, and
// the lock becomes exclusive only to put it in place and move the files.
// No other change can come between, as none is made under a shared lock;
// the caller also holds its delete turn (bbs::TakeDeleteTurn), so no other
// delete holds the shared lock and waits to make it exclusive meanwhile.
// The lock is let go on return, before the backup the delete replaced is
// closed: the kernel frees that old list's pages then, while no other node
// waits on the lock.
bool RebuildList(long deleted, std::string* why, door::FileLock* listLock);

}  // namespace bfmain

#endif  // BOARDFOLIO_MAIN_LIST_REBUILD_H_
