#include "search/search_session.h"

#include <string>

#include "common/board_update.h"
#include "common/key_wait.h"
#include "common/list_lock.h"
#include "common/list_walk.h"
#include "door/door_clock.h"
#include "door/file_lock.h"
#include "door/output.h"
#include "search/match_screen.h"
#include "search/search_kinds.h"
#include "search/search_screens.h"

namespace search {
namespace {

// Opens the list afresh under the shared lock, so that the scan goes on in
// the list as it now is.
void Reopen(door::FileLock* lock) {
  bbs::LockListForReading(lock);
  SearchList().Close();
  std::string error;
  SearchList().Open(&error);  // a list that cannot be opened reads as empty
}

// Scans the list from its first board; returns when the caller is back at
// the search menu. An empty list ends the program. No lock is held while a
// match waits for the caller; afterwards the scan goes on after that board,
// wherever another node's delete has moved it meanwhile. The whole file is
// scanned, holes passed over, so that no board after a record numbered 0 is
// out of the search's reach; a record that cannot be read ends the scan.
void Scan(const Criterion& criterion, double recordCount) {
  if (recordCount == 0) {
    EmptyListMessage(bbs::DoorWriter());
    ReturnPath();
  }
  door::FileLock lock;
  Reopen(&lock);
  long next = 1;
  for (;;) {
    bbs::BbsRecord record;
    long at = 0;
    const auto match = [&](long position, const bbs::BbsRecord& board) {
      if (!Matches(criterion, board)) return bbs::Walk::kGoOn;
      at = position;
      record = board;
      return bbs::Walk::kStop;
    };
    std::string error;
    bbs::ForEachBoard(SearchList(), match, {.first = next}, &error);
    if (at == 0) {
      EndMessage(bbs::DoorWriter(), *criterion.kind);
      return;
    }
    lock.Release();
    const bbs::OpenedBoard shown{record, at};
    if (ShowMatch(&record) == MatchAction::kQuit) return;
    Reopen(&lock);
    const long found = bbs::FindOpenedBoard(SearchList(), shown, &error);
    next = found > 0 ? found + 1 : at;  // gone: the board now in its place is next
  }
}

}  // namespace

bbs::ListFile& SearchList() {
  static bbs::ListFile list;
  return list;
}

void RunSearchMenu() {
  for (;;) {
    CarrierCheck();
    SearchList().Close();
    std::string error;
    SearchList().Open(&error);  // a list that cannot be opened reads as empty
    double recordCount = SearchList().RecordCount();
    DrawSearchMenu(bbs::DoorWriter(), door::MinutesLeft());
    char key = bbs::WaitForOneOf("ABCDEFGHIJQ");
    if (key == 'Q') ReturnPath();
    Criterion criterion;
    if (!AskCriterion(*FindSearch(key), &criterion)) continue;
    Scan(criterion, recordCount);
  }
}

}  // namespace search
