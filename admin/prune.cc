// The pruned list, its advertisement moves and its state file, staged for
// one commit.
#include "admin/prune.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_set>

#include "common/advert_files.h"
#include "common/board_state.h"
#include "common/list_file.h"
#include "common/list_journal.h"

namespace admin {
namespace {

using bbs::kListUnchanged;

// The old list's records but the doomed, at newPath; the journal gets the
// removals and moves of the files, every spelling the door opens, as the
// door's delete plans them.
bool WriteNewList(const std::vector<long>& doomed, bbs::RebuildJournal* journal,
                  std::vector<bbs::BbsRecord>* gone, std::string* error) {
  // Made empty first: records left in a longer file from before would otherwise stand after the
  // last one written.
  const int made = ::open(journal->newPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (made < 0) {
    *error = "Cannot write " + journal->newPath + ": " + std::strerror(errno);
    return false;
  }
  ::close(made);
  bbs::ListFile oldList, newList;
  if (!oldList.Open(journal->listPath, error) || !newList.Open(journal->newPath, error))
    return false;
  bbs::ListMoves moves;
  moves.oldCount = oldList.LastRecord();
  // One pass over both sequences, which works only because `doomed` is ascending; a position out
  // of order would never be met and its board would stay. With {1, 3} of 7 records, 2 goes to 1
  // and 4 to 7 go to 2 to 5.
  auto next = doomed.begin();
  long q = 0;
  bbs::BbsRecord r;
  for (long p = 1; p <= moves.oldCount; ++p) {
    if (!oldList.Read(p, &r, error)) return false;
    if (next != doomed.end() && *next == p) {
      ++next;
      gone->push_back(r);
      if (moves.firstDrop == 0) moves.firstDrop = p;
      continue;
    }
    ++q;
    // Only a record that holds a board gets its new number; another is copied as it was read.
    if (bbs::HoldsBoard(r, p)) r.RecordNumber = static_cast<int>(q);
    if (!newList.Write(q, r, error)) return false;
    // Records before the first one dropped keep their place, so no move is noted for them.
    if (q != p) {
      moves.movedFrom.push_back(p);
      moves.movedTo.push_back(q);
    }
  }
  // A write that fails only now is still reported before anything is committed.
  if (!newList.Flush(error)) return false;
  bbs::PlanAdverts(moves, bbs::ReadAdvertFiles(moves.oldCount), journal);
  return true;
}

// LIST.STA without the lines of the boards that go.
bool StageStates(const std::vector<bbs::BbsRecord>& gone, bbs::RebuildJournal* journal,
                 std::string* error) {
  std::vector<bbs::BoardState> states, kept;
  std::vector<std::string> skipped;
  if (!bbs::ReadStates(bbs::kStateName, &states, error, &skipped)) return false;
  // The new state file is made from the lines that were read, so one that was not would vanish
  // from it.
  if (!skipped.empty()) {
    *error = skipped[0] + "; nothing is pruned, so that no line is lost";
    return false;
  }
  if (states.empty()) return true;
  for (const bbs::BoardState& s : states)
    if (std::none_of(gone.begin(), gone.end(),
                     [&s](const bbs::BbsRecord& r) { return bbs::StateMatches(s, r); }))
      kept.push_back(s);
  return bbs::StageStateFile(journal, bbs::StateText(kept), error);
}

}  // namespace

bool PruneBoards(const std::vector<long>& doomed, std::string* error) {
  if (doomed.empty()) return true;
  bbs::RebuildJournal journal;
  journal.deleted = 0;
  if (!bbs::StartRebuild(&journal, error)) {
    *error = kListUnchanged + *error;
    return false;
  }
  std::vector<bbs::BbsRecord> gone;
  // The order matters: WriteNewList fills `gone`, which StageStates needs to choose the lines to
  // leave out. Up to here the new list stands under its own path, so a failure can be abandoned
  // with the old list intact.
  if (!WriteNewList(doomed, &journal, &gone, error) || !StageStates(gone, &journal, error)) {
    bbs::AbandonRebuild(journal);
    *error = kListUnchanged + *error;
    return false;
  }
  // From here the list may already be replaced, so the error no longer gets the words that it is
  // unchanged.
  return bbs::CommitRebuildOrSay(
      &journal, "The boards were pruned; their AD_ files move at the next start: ", error);
}

}  // namespace admin
