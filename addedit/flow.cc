// The dispatcher between the dialogues, the edit menu and the upload.
#include "addedit/flow.h"

#include "addedit/edit_menu.h"
#include "addedit/return_path.h"
#include "addedit/review_screen.h"

namespace addedit {

Next AfterUpload(const EditRun& run) {
  if (run.editFlag) return Next::kEditMenu;
  if (run.addFlag) return Next::kReview;
  return Next::kReturnPath;
}

void GoTo(EditRun& run, Next next) {
  switch (next) {
    case Next::kEditMenu:
      EditMenu(run);
    case Next::kAddDialogue:
    case Next::kReview:
      ReviewScreen(run);  // with the add flag set it ends the run itself
      break;
    case Next::kReturnPath:
      break;
  }
  ReturnPath(run);
}

}  // namespace addedit
