// The ways a listedit run ends: the return path back to the main program,
// the carrier check that takes it, and the stop on a failed file operation.
#ifndef BOARDFOLIO_ADDEDIT_RETURN_PATH_H_
#define BOARDFOLIO_ADDEDIT_RETURN_PATH_H_

#include <string>

#include "addedit/edit_run.h"
#include "addedit/flow.h"
#include "common/change_log.h"
#include "door/close_door.h"

namespace addedit {

// The return step: writes the hand-back Temp.bat, removes End.Dat, writes
// Active.dat "RETURN" and ends the run through HandOffAndCloseDoor (a lost
// caller's through CloseDoor(Ending::kCarrierLost)).
void ReturnPath(EditRun& run);

// A remote caller whose carrier is gone ends the call at once.
void CarrierCheck(EditRun& run);
// The same on Run(), for the record screen's callback.
void CarrierCheckHook();

// The add/edit program stops through the kit's exit, its reason shown to
// the caller too; End.Dat stays.
using door::StopWithError;

// A hand-off file that cannot be written ends the run through
// StopWithError with this reason: when the run has stored something
// already, the caller reads that first: "Your board was stored. Cannot
// write Temp.bat: ...".
std::string HandOffFailure(const EditRun& run, const std::string& error);
inline constexpr const char* kBoardStored = "Your board was stored.";
inline constexpr const char* kChangesSaved = "Your changes were saved.";

// Writes the working record over the board this run opened (run.opened),
// wherever another node's delete has moved it meanwhile, and updates
// run.position. When that board is gone, or the list cannot be had, the
// caller is told so (NotSaved), nothing is written and the answer is false.
bool WriteWorkingRecord(EditRun& run);
// The change did not happen: the caller is told why; the run goes on to
// the return path, the step given.
Step NotSaved(EditRun& run, const std::string& why);
void OpenList(EditRun& run);
// Notes a change of the working record in BFOLIO.LOG under the caller's
// name; a log that cannot be written is passed over.
void LogChange(const EditRun& run, bbs::Change what);

}  // namespace addedit

#endif  // BOARDFOLIO_ADDEDIT_RETURN_PATH_H_
