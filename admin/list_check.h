// The sysop tool's check of the door directory and its repair.
//
// verify reads List.dat to its last byte, by the walk every reader makes
// (common/list_walk.h), and the directory's AD_ files, and reports, one
// line each: a record whose RecordNumber is not its position (the 16 bits
// compared with the position's lowest 16, as the number wraps at 65,536),
// an empty slot before the end (a record numbered 0, which the door passes
// over), a partial record at the end, a board listed a second time (the
// same name, letter case aside, and the same number), a HasAdvert that is
// not 0 or 1 or disagrees with the board's AD_ file, and an AD_ file that
// belongs to no board.
//
// repair mends all of that: it first copies List.dat into a dated backup
// directory, BACKUP-YYYYMMDD-HHMMSS, then writes the list anew without the
// empty slots and the second listings, a partial last record kept filled
// out with zero bytes when it holds a board, every record numbered by its
// new position; each advertisement moves with its board, an AD_ file of no
// board (or of a board listed a second time) goes into the backup
// directory, and HasAdvert says whether the board's file is there. The new
// list and the moves go through the delete's rebuild journal
// (common/list_journal.h): a repair stopped at any moment leaves the old
// list with every file where it was, or the new list with every file moved
// (finished by the next start of any program). A repair that cannot put
// its list in place undoes its backup, so that it leaves nothing behind,
// and reports nothing done. The directory is read once, however many files
// it holds. Both run with the list's lock held by the caller; both refuse a
// List.dat that is not a regular file.
#ifndef BOARDFOLIO_ADMIN_LIST_CHECK_H_
#define BOARDFOLIO_ADMIN_LIST_CHECK_H_

#include <ctime>
#include <string>
#include <vector>

#include "admin/listed_board.h"

namespace admin {

// The findings, in list order then the orphan files; false with *error
// when the list cannot be read. *boards, when given, gets the boards the
// same reading met (as the walk gives them), so that a command that
// verifies before it reads the boards reads the list once.
bool VerifyList(std::vector<std::string>* findings, std::string* error,
                std::vector<Listed>* boards = nullptr);

// What repair did, a line each (backup, records dropped, renumbered, files
// moved); false with *error naming what failed. `now` names the backup.
bool RepairList(std::time_t now, std::vector<std::string>* done, std::string* error);

}  // namespace admin

#endif  // BOARDFOLIO_ADMIN_LIST_CHECK_H_
