// The review screen.
#include "addedit/review_screen.h"

#include "addedit/choice_dialogues.h"
#include "addedit/edit_menu.h"
#include "addedit/return_path.h"
#include "common/record_screen.h"
#include "door/output.h"

namespace addedit {
namespace {

using enum door::Colour;

constexpr KeyChoice kCorrect[] = {{'Y', 1, nullptr}, {'N', 0, nullptr}};

}  // namespace

void ReviewScreen(EditRun& run) {
  CarrierCheck(run);
  // Also turns the first empty network slot and the later ones into
  // "No Network" in the working record; a later save writes that.
  bbs::DrawRecordScreen(&run.record, CarrierCheckHook);
  if (!run.addFlag) {
    door::NewLines(1);
    door::PrintText("@WAIT@", 0);
    return;
  }
  CarrierCheck(run);
  door::NewLines(1);
  run.addFlag = false;
  door::PrintLine("Is all the info Shown Correct? (Y/N)", {.colour = kLightGreen, .newLines = 0});
  if (PollChoice(kCorrect).key == 'N') EditMenu(run);
  ReturnPath(run);
}

}  // namespace addedit
