// bfolio-admin prune: several boards deleted in one rebuild of the list
// (common/list_journal.h), as the door's delete takes out one. The new list
// is the old one without them, every later record numbered by its new
// place; their advertisement files go, the later boards' files move down
// with them; their lines leave the board-state file, which goes into place
// with the list. A prune stopped at any moment leaves the old list with
// every file as it was, or the new one with every file moved once the next
// program has started. Runs with the list's exclusive lock held.
#ifndef BOARDFOLIO_ADMIN_PRUNE_H_
#define BOARDFOLIO_ADMIN_PRUNE_H_

#include <string>
#include <vector>

#include "admin/listed_board.h"

namespace admin {

// `doomed` are positions in List.dat, ascending. False with *error, which
// says whether the list is unchanged or only its files are still to move.
bool PruneBoards(const std::vector<long>& doomed, std::string* error);

}  // namespace admin

#endif  // BOARDFOLIO_ADMIN_PRUNE_H_
