#include "admin/list_append.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "common/list_file.h"
#include "common/list_journal.h"

namespace admin {
namespace {

using bbs::kListUnchanged;

// Records copied from the old list at a time.
constexpr long kRun = 256;

// The old list's records (the changed ones changed), then the new boards
// (numbered here), at newPath.
bool WriteNewList(const bbs::RebuildJournal& journal, const std::vector<Listed>& changed,
                  std::vector<bbs::BbsRecord>& boards, std::string* error) {
  // Made here under its own spelling, so that opening it is no case-blind
  // search of the directory, and never through a link.
  bbs::ListFile oldList, newList;
  if (!oldList.Open(journal.listPath, error) || !newList.Create(journal.newPath, error))
    return false;
  const long count = oldList.LastRecord();
  std::vector<bbs::BbsRecord> run(static_cast<std::size_t>(std::min(kRun, count)));
  auto next = changed.begin();
  for (long n = 1; n <= count;) {
    const long want = std::min(kRun, count - n + 1);
    long got = 0;
    if (!oldList.ReadRun(n, run.data(), want, &got, error)) return false;
    for (long k = got; k < want; ++k) run[k].Clear();  // past the end: zero bytes
    for (long k = 0; k < want; ++k)
      if (next != changed.end() && next->position == n + k) run[k] = (next++)->record;
    if (!newList.WriteRun(n, run.data(), want, error)) return false;
    n += want;
  }
  for (std::size_t k = 0; k < boards.size(); ++k)
    boards[k].RecordNumber = static_cast<int>(count + 1 + static_cast<long>(k));
  if (!boards.empty() &&
      !newList.WriteRun(count + 1, boards.data(), static_cast<long>(boards.size()), error))
    return false;
  return newList.Flush(error);
}

}  // namespace

bool AppendBoards(std::vector<bbs::BbsRecord> boards, std::string* error) {
  return ChangeAndAppendBoards({}, std::move(boards), error);
}

bool ChangeAndAppendBoards(const std::vector<Listed>& changed, std::vector<bbs::BbsRecord> boards,
                           std::string* error) {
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
