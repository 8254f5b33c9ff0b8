// The add dialogue: the new board's questions in order, the duplicate
// check, the record written at the end of the list, the advertisement offer
// and the review.
#ifndef BOARDFOLIO_ADDEDIT_ADD_DIALOGUE_H_
#define BOARDFOLIO_ADDEDIT_ADD_DIALOGUE_H_

#include "addedit/edit_run.h"
#include "addedit/flow.h"

namespace addedit {

// The add step: the upload offer or the review next, or the return path
// when the board is refused or left without a name.
Step AddDialogue(EditRun& run);

// After network slot n (0-4) was answered blank: that slot and every later
// one become "No Network"; their node numbers are left as they are.
void FillNoNetwork(bbs::BbsRecord& record, int fromSlot);

}  // namespace addedit

#endif  // BOARDFOLIO_ADDEDIT_ADD_DIALOGUE_H_
