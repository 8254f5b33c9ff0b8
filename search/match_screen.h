// A matching board on a page of its own, and the way the search program
// ends: the carrier check and the return path to the main program.
#ifndef BOARDFOLIO_SEARCH_MATCH_SCREEN_H_
#define BOARDFOLIO_SEARCH_MATCH_SCREEN_H_

#include "common/bbs_record.h"

namespace search {

enum class MatchAction { kContinue, kQuit };

// The record screen of the board found at `position` and its prompt; V
// shows the advertisement and the page again, C continues the scan, Q goes
// back to the search menu.
MatchAction ShowMatch(bbs::BbsRecord* record, long position);
// A remote caller whose carrier is gone ends the call at once.
void CarrierCheck();
// The return step: deletes End.dat and writes Active.dat "RETURN" so that
// the one-shot batch file starts the main program again, and ends the
// program through HandOffAndCloseDoor (a lost caller's through
// CloseDoor(Ending::kCarrierLost)).
void ReturnPath();

}  // namespace search

#endif  // BOARDFOLIO_SEARCH_MATCH_SCREEN_H_
