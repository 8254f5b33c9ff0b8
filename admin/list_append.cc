#include "admin/list_append.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>

#include "common/list_file.h"
#include "common/list_journal.h"

namespace admin {
namespace {

using bbs::kListUnchanged;

// The old list's records (the changed ones changed), then the new boards,
// at newPath.
bool WriteNewList(const bbs::RebuildJournal& journal, const std::vector<Listed>& changed,
                  const std::vector<bbs::BbsRecord>& boards, std::string* error) {
  // Made here under its own spelling, so that opening it is no case-blind
  // search of the directory, and never through a link.
  bbs::ListFile oldList, newList;
  if (!oldList.Open(journal.listPath, error) || !newList.Create(journal.newPath, error))
    return false;
  const long count = static_cast<long>(std::ceil(oldList.RecordCount()));
  bbs::BbsRecord record;
  auto next = changed.begin();
  for (long n = 1; n <= count; ++n) {
    if (!oldList.Read(n, &record, error)) return false;
    if (next != changed.end() && next->position == n) record = (next++)->record;
    if (!newList.Write(n, record, error)) return false;
  }
  long n = count;
  for (bbs::BbsRecord board : boards) {
    board.RecordNumber = static_cast<int>(++n);
    if (!newList.Write(n, board, error)) return false;
  }
  return newList.Flush(error);
}

}  // namespace

bool AppendBoards(const std::vector<bbs::BbsRecord>& boards, std::string* error) {
  return ChangeAndAppendBoards({}, boards, error);
}

bool ChangeAndAppendBoards(const std::vector<Listed>& changed,
                           const std::vector<bbs::BbsRecord>& boards, std::string* error) {
  if (boards.empty() && changed.empty()) return true;
  bbs::RebuildJournal journal;
  journal.deleted = 0;
  if (!bbs::StartRebuild(&journal, error)) {
    *error = kListUnchanged + *error;
    return false;
  }
  if (!WriteNewList(journal, changed, boards, error)) {
    ::unlink(journal.newPath.c_str());
    *error = kListUnchanged + *error;
    return false;
  }
  return bbs::CommitRebuildOrSay(
      &journal, "The boards were added; the rebuild is finished at the next start: ", error);
}

}  // namespace admin
