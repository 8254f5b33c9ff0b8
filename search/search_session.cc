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

// The list is open only while its shared lock is held, and closed before
// the lock goes: no rename comes between, so closing it never lets go of
// the last reference to a list another node has replaced meanwhile (the
// kernel would free the old list's pages there, inside the caller's wait).
// A delete, which replaces the list and LIST.BAK, frees an old list.
void OpenLocked(door::FileLock* lock) {
  bbs::LockListForReading(lock);
  std::string error;
  SearchList().Open(&error);  // a list that cannot be opened reads as empty
}

void CloseLocked(door::FileLock* lock) {
  SearchList().Close();
  lock->Release();
}

// Its length in records, as the search menu finds it.
double ListedRecords() {
  door::FileLock lock;
  OpenLocked(&lock);
  const double count = SearchList().RecordCount();
  CloseLocked(&lock);
  return count;
}

// Scans the list from its first board; returns when the caller is back at
// the search menu. An empty list ends the program. Neither the lock nor the
// list is held while a match or the end waits for the caller; afterwards the scan goes on after
// that board, wherever another node's delete has moved it meanwhile. The whole file is scanned,
// holes passed over, so that no board after a record numbered 0 is out of the search's reach; a
// record that cannot be read ends the scan.
void Scan(const Criterion& criterion, double recordCount) {
  if (recordCount == 0) {
    EmptyListMessage(bbs::DoorWriter());
    ReturnPath();
  }
  door::FileLock lock;
  OpenLocked(&lock);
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
      CloseLocked(&lock);
      EndMessage(bbs::DoorWriter(), *criterion.kind);
      return;
    }
    CloseLocked(&lock);
    const bbs::OpenedBoard shown{record, at};
    if (ShowMatch(&record) == MatchAction::kQuit) return;
    OpenLocked(&lock);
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
    double recordCount = ListedRecords();
    DrawSearchMenu(bbs::DoorWriter(), door::MinutesLeft());
    char key = bbs::WaitForOneOf("ABCDEFGHIJQ");
    if (key == 'Q') ReturnPath();
    Criterion criterion;
    if (!AskCriterion(*FindSearch(key), &criterion)) continue;
    Scan(criterion, recordCount);
  }
}

}  // namespace search
