#include "search/search_session.h"

#include <string>

#include "common/key_wait.h"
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

// Scans from the record after the cursor; returns when the caller is back
// at the search menu. An empty list ends the program.
void Scan(const Criterion& criterion, double recordCount) {
  double cursor = 0;
  bbs::BbsRecord record;
  for (;;) {
    cursor += 1;
    ReadRecord(cursor, &record);
    if (recordCount == 0) {
      EmptyListMessage();
      ReturnPath();
    }
    if (Matches(criterion, record)) {
      if (ShowMatch(&record) == MatchAction::kQuit) return;
      continue;
    }
    if (record.RecordNumber != 0) continue;
    EndMessage(*criterion.kind);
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
    SearchList().Close();
    std::string error;
    SearchList().Open(&error);  // a list that cannot be opened reads as empty
    double recordCount = SearchList().RecordCount();
    DrawSearchMenu();
    char key = bbs::WaitForOneOf("ABCDEFGHIJQ");
    if (key == 'Q') ReturnPath();
    Criterion criterion;
    if (!AskCriterion(*FindSearch(key), &criterion)) continue;
    Scan(criterion, recordCount);
  }
}

}  // namespace search
