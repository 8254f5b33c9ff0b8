// The review screen: the working record on the record screen, then either
// a key to go on (the edit menu's View) or, while adding, the question
// whether all is correct.
#ifndef BOARDFOLIO_ADDEDIT_REVIEW_SCREEN_H_
#define BOARDFOLIO_ADDEDIT_REVIEW_SCREEN_H_

#include "addedit/edit_run.h"

namespace addedit {

// Returns only when the add flag is not 1; while adding, N enters the edit
// menu and Y takes the return path.
void ReviewScreen(EditRun& run);

}  // namespace addedit

#endif  // BOARDFOLIO_ADDEDIT_REVIEW_SCREEN_H_
