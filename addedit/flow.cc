// The steps by name.
#include "addedit/flow.h"

#include "addedit/add_dialogue.h"
#include "addedit/advert_upload.h"
#include "addedit/edit_menu.h"
#include "addedit/return_path.h"
#include "addedit/review_screen.h"

namespace addedit {

Step AfterUpload(const EditRun& run) {
  switch (run.mode) {
    case EditMode::kEditing:
      return Step::kEditMenu;
    case EditMode::kAdding:
      return Step::kReview;
    case EditMode::kNone:
      // Leaves the switch for the return below, which also covers a mode value outside the
      // enumerators.
      break;
  }
  return Step::kReturn;
}

Step RunStep(EditRun& run, Step step) {
  switch (step) {
    case Step::kAddDialogue:
      return AddDialogue(run);
    case Step::kReview:
      return Review(run);
    case Step::kEditMenu:
      return EditMenu(run);
    case Step::kUploadOffer:
      return AdvertOffer(run);
    case Step::kUploadResume:
      return UploadResume(run);
    case Step::kReturn:
      // ReturnPath gives no next step, so this case falls out to kEnd; should control come back
      // here, the loop in RunListEdit stops instead of running the step again.
      ReturnPath(run);
      break;
    case Step::kEnd:
      break;
  }
  return Step::kEnd;
}

}  // namespace addedit
