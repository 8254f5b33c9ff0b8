// Quit path and carrier check.
#include "main/quit_path.h"

#include <string>

#include "common/handoff.h"
#include "door/close_door.h"
#include "door/door_state.h"
#include "door/input.h"
#include "door/line/caller_line.h"
#include "door/output.h"
#include "main/failure_policy.h"

namespace bfmain {

void QuitPath() {
  std::string error;
  if (!bbs::QuitPathFiles(&error)) OnFailure({Failure::kOther, error});
  // The notice is set first: should the new line find the carrier gone,
  // the kit's own ending shows it all the same.
  door::Door().ExitText1 = kClosingNotice;
  door::NewLines(1);
  door::SetEndStep(nullptr);  // this is the call's own end
  door::CloseDoor();
}

void CarrierCheck() {
  if (!door::IsLocal() && !door::CarrierPresent()) QuitPath();
}

}  // namespace bfmain
