#include "search/search_session.h"

#include <string>

#include "common/board_update.h"
#include "common/key_wait.h"
#include "common/list_lock.h"
#include "common/list_walk.h"
#include "door/close_door.h"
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

// What the steps share: the search asked for and where its scan stands.
struct SearchRun {
  Criterion criterion;
  bbs::OpenedBoard shown;  // the match shown last; position 0 before the first
};

Step SearchMenu(SearchRun& run) {
  CarrierCheck();
  double recordCount = ListedRecords();
  DrawSearchMenu(bbs::DoorWriter(), door::MinutesLeft());
  char key = bbs::WaitForOneOf("ABCDEFGHIJQ");
  if (key == 'Q') return Step::kReturn;
  run.criterion = Criterion();
  if (!AskCriterion(*FindSearch(key), &run.criterion)) return Step::kSearchMenu;
  if (recordCount == 0) {  // an empty list ends the program
    EmptyListMessage(bbs::DoorWriter());
    return Step::kReturn;
  }
  run.shown = {};
  return Step::kMatchScreen;
}

// The scan goes from the first board, and after a match on after that
// board, wherever another node's delete has moved it meanwhile. Neither the
// lock nor the list is held while a match or the end waits for the caller.
// The whole file is scanned, holes passed over, so that no board after a
// record numbered 0 is out of the search's reach; a record that cannot be
// read ends the scan.
Step MatchScreen(SearchRun& run) {
  door::FileLock lock;
  OpenLocked(&lock);
  std::string error;
  long next = 1;
  if (run.shown.position != 0) {
    const long found = bbs::FindOpenedBoard(SearchList(), run.shown, &error);
    next = found > 0 ? found + 1 : run.shown.position;  // gone: the board now in its place
  }
  bbs::BbsRecord record;
  long at = 0;
  const auto match = [&](long position, const bbs::BbsRecord& board) {
    if (!Matches(run.criterion, board)) return bbs::Walk::kGoOn;
    at = position;
    record = board;
    return bbs::Walk::kStop;
  };
  bbs::ForEachBoard(SearchList(), match, {.first = next}, &error);
  CloseLocked(&lock);
  if (at == 0) {
    EndMessage(bbs::DoorWriter(), *run.criterion.kind);
    return Step::kSearchMenu;
  }
  run.shown = {record, at};
  return ShowMatch(&record, at) == MatchAction::kQuit ? Step::kSearchMenu : Step::kMatchScreen;
}

Step RunStep(SearchRun& run, Step step) {
  switch (step) {
    case Step::kSearchMenu:
      return SearchMenu(run);
    case Step::kMatchScreen:
      return MatchScreen(run);
    case Step::kReturn:
      ReturnPath();
      break;
    case Step::kEnd:
      break;
  }
  return Step::kEnd;
}

}  // namespace

bbs::ListFile& SearchList() {
  static bbs::ListFile list;
  return list;
}

void RunSearch() {
  SearchRun run;
  for (Step step = Step::kSearchMenu; step != Step::kEnd;) step = RunStep(run, step);
  door::CloseDoor();  // the steps end the run themselves; this is the last resort
}

}  // namespace search
