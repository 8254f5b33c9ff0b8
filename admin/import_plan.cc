// The import's plan.
#include "admin/import_plan.h"

#include <map>

#include "admin/board_index.h"
#include "door/text.h"

namespace admin {

void PlanImport(TableRead* read, const std::vector<Listed>& listed, bool update,
                const std::string& sysop, ImportPlan* plan) {
  std::vector<bbs::BbsRecord>& boards = read->boards;
  BoardIndex index;
  index.Reserve(listed.size() + boards.size());
  std::vector<const bbs::BbsRecord*> known;  // by id: listed, then added
  known.reserve(listed.size() + boards.size());
  for (const Listed& b : listed) index.Add(known.size(), b.record), known.push_back(&b.record);
  // The added boards move up in place over the skipped ones, so that
  // `known` points at each where it stays.
  std::size_t kept = 0;
  std::map<long, bbs::BbsRecord> changed;
  plan->skipped = read->skipped;
  for (std::size_t k = 0; k < boards.size(); ++k) {
    bbs::BbsRecord& board = boards[k];
    std::size_t id = 0;
    if (!index.AddNew(known.size(), board, &id)) {
      const bool isListed = id < listed.size();
      const long position = isListed ? listed[id].position : 0;
      if (update && isListed) {
        auto [at, fresh] = changed.emplace(position, listed[id].record);
        CopyColumns(board, read->given[k], &at->second);
        continue;
      }
      plan->skipped.push_back(
          std::string(door::TrimText(board.BbsName.view())) + ": same " +
          SameAs(board, *known[id]) + " as " +
          (isListed ? "record " + std::to_string(position) : std::string("a board above")) + " (" +
          door::TrimText(known[id]->BbsName.view()) + ")");
      continue;
    }
    board.Owner = sysop;
    board.RecordNumber = 0;  // numbered by its place when it is written
    if (kept != k) boards[kept] = board;
    known.push_back(&boards[kept++]);
  }
  boards.resize(kept);
  plan->added = std::move(boards);
  for (auto& [position, record] : changed) plan->changed.push_back({position, record});
}

}  // namespace admin
