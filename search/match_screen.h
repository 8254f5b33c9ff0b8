// A matching board on a page of its own, and the way the search program
// ends: the carrier check and the return path to the main program.
#ifndef BOARDFOLIO_SEARCH_MATCH_SCREEN_H_
#define BOARDFOLIO_SEARCH_MATCH_SCREEN_H_

#include "common/bbs_record.h"

namespace search {

enum class MatchAction { kContinue, kQuit };

// The record screen and its prompt; V shows the advertisement and the
// page again, C continues the scan, Q goes back to the search menu.
MatchAction ShowMatch(bbs::BbsRecord* record);
// With a remote caller whose carrier is gone, takes the return path.
void CarrierCheck();
// Deletes End.dat and writes Active.dat "RETURN" so that the one-shot batch
// file starts the main program again; ends the program.
[[noreturn]] void ReturnPath();

}  // namespace search

#endif  // BOARDFOLIO_SEARCH_MATCH_SCREEN_H_
