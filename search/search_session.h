// The search program's run, a loop of named steps: the search menu, the
// match screen (each match of the scan through the list) and the return
// path to the main program. Each step returns the next.
#ifndef BOARDFOLIO_SEARCH_SEARCH_SESSION_H_
#define BOARDFOLIO_SEARCH_SEARCH_SESSION_H_

#include "common/list_file.h"

namespace search {

enum class Step {
  kSearchMenu,   // the menu and the question for what to look for
  kMatchScreen,  // the next match of the scan on a page of its own
  kReturn,       // back to the main program
  kEnd,          // the run has ended
};

// The list file, open only while a scan reads it under the shared lock.
bbs::ListFile& SearchList();
// Runs the steps from the search menu; the run ends through the kit's exits
// (the return path hands back through HandOffAndCloseDoor).
void RunSearch();

}  // namespace search

#endif  // BOARDFOLIO_SEARCH_SEARCH_SESSION_H_
