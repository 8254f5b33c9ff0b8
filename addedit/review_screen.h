// The review screen: the working record on the record screen, then either
// a key to go on (the edit menu's View) or, while adding, the question
// whether all is correct.
#ifndef BOARDFOLIO_ADDEDIT_REVIEW_SCREEN_H_
#define BOARDFOLIO_ADDEDIT_REVIEW_SCREEN_H_

#include "addedit/edit_run.h"
#include "addedit/flow.h"

namespace addedit {

// The record screen and a key to go on (the edit menu's View).
void ShowRecord(EditRun& run);
// The review step: while adding, the question, whose N enters the edit
// menu and Y the return path; otherwise the record and a key, then the
// return path.
Step Review(EditRun& run);

}  // namespace addedit

#endif  // BOARDFOLIO_ADDEDIT_REVIEW_SCREEN_H_
