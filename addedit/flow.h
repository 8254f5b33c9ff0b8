// listedit's flow: the named steps of a run. Each step returns the next,
// and one loop (RunListEdit, addedit/startup.cc) runs them; a step that
// hands the caller back or off ends the run itself.
#ifndef BOARDFOLIO_ADDEDIT_FLOW_H_
#define BOARDFOLIO_ADDEDIT_FLOW_H_

#include "addedit/edit_run.h"

namespace addedit {

enum class Step {
  kAddDialogue,   // the new board's questions, the store
  kReview,        // the record screen; while adding, "all correct?"
  kEditMenu,      // the edit menu from its first step
  kUploadOffer,   // the advertisement offer and the hand-off to the transfer
  kUploadResume,  // back from the transfer: the check that installs the file
  kReturn,        // the return path to the main program
  kEnd,           // the run has ended
};

// The step after an upload check: the edit menu while editing, the review
// screen while adding, else the return path.
Step AfterUpload(const EditRun& run);

// Runs the step and gives the next.
Step RunStep(EditRun& run, Step step);

}  // namespace addedit

#endif  // BOARDFOLIO_ADDEDIT_FLOW_H_
