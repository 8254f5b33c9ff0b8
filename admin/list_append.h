// The import's write: boards appended to List.dat all at once or not at
// all. The list with the new boards after it is written whole beside the
// list (LIST.NEW) and put in place through the rebuild journal
// (common/list_journal.h), as the delete and the repair put theirs: a kill
// at any moment leaves the old list or the whole import, never a part of a
// record, and a full disk leaves the old list as it was. Runs with the
// list's exclusive lock held by the caller.
#ifndef BOARDFOLIO_ADMIN_LIST_APPEND_H_
#define BOARDFOLIO_ADMIN_LIST_APPEND_H_

#include <string>
#include <vector>

#include "admin/listed_board.h"
#include "common/bbs_record.h"

namespace admin {

// Appends `boards` after the list's last record, each numbered by its new
// position. False with "List.dat is unchanged: ..."
// when the list is as it was, or with the reason when the new list is in
// place but its journal could not be cleared yet (the next start does it).
bool AppendBoards(std::vector<bbs::BbsRecord> boards, std::string* error);

// The same, with the records of `changed` (ascending by position) put in
// place of the listed ones at their positions.
bool ChangeAndAppendBoards(const std::vector<Listed>& changed, std::vector<bbs::BbsRecord> boards,
                           std::string* error);

}  // namespace admin

#endif  // BOARDFOLIO_ADMIN_LIST_APPEND_H_
