#include "search/search_session.h"

#include <cmath>
#include <string>

#include "common/board_update.h"
#include "common/key_wait.h"
#include "common/list_lock.h"
#include "door/door_clock.h"
#include "door/file_lock.h"
#include "door/output.h"
#include "search/match_screen.h"
#include "search/search_kinds.h"
#include "search/search_screens.h"

namespace search {
namespace {

// Reads a failure as the end of the list: the program reads nothing else.
void ReadRecord(double cursor, bbs::BbsRecord* record) {
  std::string error;
  if (!SearchList().Read(static_cast<long>(cursor), record, &error)) record->Clear();
}

// The list is open only while its shared lock is held, and closed before
// the lock goes: no rename comes between, so closing it never lets go of
// the last reference to a list another node has replaced meanwhile (the
// kernel would free the old list's pages there, inside the caller's wait).
// The node that replaced it frees it.
void OpenLocked(door::FileLock* lock) {
  bbs::LockListForReading(lock);
  std::string error;
  SearchList().Open(&error);  // a list that cannot be opened reads as empty
}

void CloseLocked(door::FileLock* lock) {
  SearchList().Close();
  lock->Release();
}

// Its length in records, as the search menu shows it.
double ListedRecords() {
  door::FileLock lock;
  OpenLocked(&lock);
  const double count = SearchList().RecordCount();
  CloseLocked(&lock);
  return count;
}

// Scans from the record after the cursor; returns when the caller is back
// at the search menu. An empty list ends the program. Neither the lock nor
// the list is held while a match or the end waits for the caller;
// afterwards the scan goes on after that board, wherever another node's
// delete has moved it meanwhile.
void Scan(const Criterion& criterion, double recordCount) {
  double cursor = 0;
  bbs::BbsRecord record;
  door::FileLock lock;
  OpenLocked(&lock);
  // The list's length is taken once per opening, not once per record: no
  // board is appended while the shared lock is held, and the end is looked
  // at again before the scan stops there.
  long length = static_cast<long>(std::ceil(SearchList().RecordCount()));
  for (;;) {
    cursor += 1;
    ReadRecord(cursor, &record);
    if (recordCount == 0) {
      CloseLocked(&lock);
      EmptyListMessage(bbs::DoorWriter());
      ReturnPath();
    }
    // The whole file is scanned, holes passed over, so that no board after
    // a record numbered 0 is out of the search's reach.
    const long at = static_cast<long>(cursor);
    if (at > length) length = static_cast<long>(std::ceil(SearchList().RecordCount()));
    const bool past = at > length;
    if (!past && bbs::HoldsBoard(record, at) && Matches(criterion, record)) {
      CloseLocked(&lock);
      const bbs::OpenedBoard shown{record, static_cast<long>(cursor)};
      if (ShowMatch(&record) == MatchAction::kQuit) return;
      OpenLocked(&lock);
      length = static_cast<long>(std::ceil(SearchList().RecordCount()));
      std::string error;
      long found = bbs::FindOpenedBoard(SearchList(), shown, &error);
      if (found > 0)
        cursor = static_cast<double>(found);
      else
        cursor -= 1;  // gone: the board now in its place is next
      continue;
    }
    if (!past) continue;
    CloseLocked(&lock);
    EndMessage(bbs::DoorWriter(), *criterion.kind);
    return;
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
