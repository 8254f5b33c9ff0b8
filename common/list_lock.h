// The list's lock: door::FileLock on List.dat, taken through here so that a
// rebuild cut short (see list_journal.h) is finished or undone before
// anyone reads or changes the list. Readers take it shared for one screen's
// or one scan's reading and drop it before waiting for the caller; writers
// take it exclusive around the whole read-modify-write.
#ifndef BOARDFOLIO_COMMON_LIST_LOCK_H_
#define BOARDFOLIO_COMMON_LIST_LOCK_H_

#include <string>

#include "door/file_lock.h"

namespace bbs {

// Takes the lock on List.dat; a journal left by a rebuild is dealt with
// first, under the exclusive lock. False with the lock's message (or the
// recovery's) when the list cannot be had; nothing is held then.
bool LockList(door::LockKind kind, door::FileLock* lock, std::string* error);

// For readers (the list views, the exports, the search): the shared lock,
// when it can be had within the usual wait. A reader that cannot have it
// reads all the same: the list is only ever replaced whole, by rename, so
// what it reads is a whole list; the lock only keeps it from a board being
// appended that very moment.
void LockListForReading(door::FileLock* lock);

// For a delete: its turn, an exclusive lock on LIST.LCK (a file of its own,
// never replaced), taken before the list's lock. A delete finds its board
// and writes the new list aside under the list's shared lock, so other
// nodes read on meanwhile, and makes the lock exclusive only to put the new
// list in place. Two deletes never hold the shared lock at once, so neither
// waits on the other to let go of it while making it exclusive. Adds and
// edits take the list's lock exclusive, so none comes between a delete's
// finding and its rebuild.
bool TakeDeleteTurn(door::FileLock* turn, std::string* error);

// For each program's start: finishes or undoes a rebuild that was cut
// short. False with a message when the journal could not be dealt with.
bool RecoverListAtStart(std::string* error);

// List.dat's real path, symbolic links followed (List.dat itself when it is
// missing), and where the rebuild writes its new list: beside that target.
std::string ListTarget();
std::string NewListPath();

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_LIST_LOCK_H_
