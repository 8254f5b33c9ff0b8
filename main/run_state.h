// What the main program remembers between its screens while it runs: the
// short-list flag and the extended view's current record number. Entering
// the main menu resets both, and the context code, to 0.
#ifndef BOARDFOLIO_MAIN_RUN_STATE_H_
#define BOARDFOLIO_MAIN_RUN_STATE_H_

namespace bfmain {

struct RunState {
  bool shortList = false;
  long currentRecord = 0;
};

RunState& State();
void ResetForMainMenu();

}  // namespace bfmain

#endif  // BOARDFOLIO_MAIN_RUN_STATE_H_
