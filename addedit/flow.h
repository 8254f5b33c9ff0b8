// Where a run goes after a step that does not end it itself: the steps of
// the advertisement upload name their successor, the dispatcher goes there.
#ifndef BOARDFOLIO_ADDEDIT_FLOW_H_
#define BOARDFOLIO_ADDEDIT_FLOW_H_

#include "addedit/edit_run.h"

namespace addedit {

enum class Next {
  kAddDialogue,  // back to the add dialogue, which shows the review screen
  kEditMenu,     // the edit menu from its first step
  kReview,       // the review screen
  kReturnPath,
};

// The successor after an upload check: the edit menu while editing, the
// review screen while adding, else the return path.
Next AfterUpload(const EditRun& run);

// Goes to the successor and does not come back.
[[noreturn]] void GoTo(EditRun& run, Next next);

}  // namespace addedit

#endif  // BOARDFOLIO_ADDEDIT_FLOW_H_
