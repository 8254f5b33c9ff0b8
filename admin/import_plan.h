// What an import does with the boards it read: which it adds, which listed
// boards it changes (--update) and which it skips and why, in one pass
// through the duplicate check (admin/board_index.h). A board duplicating
// one added above it in the same import is skipped, with or without
// --update; an added board is owned by the sysop who imports it, a changed
// one keeps its owner, position and advertisement and takes only the
// columns the table gave.
#ifndef BOARDFOLIO_ADMIN_IMPORT_PLAN_H_
#define BOARDFOLIO_ADMIN_IMPORT_PLAN_H_

#include <string>
#include <vector>

#include "admin/board_table_read.h"
#include "admin/listed_board.h"

namespace admin {

struct ImportPlan {
  std::vector<bbs::BbsRecord> added;
  std::vector<Listed> changed;  // --update: ascending by position
  std::vector<std::string> skipped;
};

// The boards `read` holds are moved into the plan.
void PlanImport(TableRead* read, const std::vector<Listed>& listed, bool update,
                const std::string& sysop, ImportPlan* plan);

}  // namespace admin

#endif  // BOARDFOLIO_ADMIN_IMPORT_PLAN_H_
