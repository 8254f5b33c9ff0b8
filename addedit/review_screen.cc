// The review screen.
#include "addedit/review_screen.h"

#include "addedit/choice_dialogues.h"
#include "addedit/return_path.h"
#include "common/record_screen.h"
#include "door/output.h"

namespace addedit {
namespace {

using enum door::Colour;

constexpr KeyChoice kCorrect[] = {{'Y', 1, nullptr}, {'N', 0, nullptr}};

// Also turns the first empty network slot and the later ones into "No
// Network" in the working record; a later save writes that.
void DrawRecord(EditRun& run) {
  CarrierCheck(run);
  bbs::DrawRecordScreen(&run.record, CarrierCheckHook);
}

}  // namespace

void ShowRecord(EditRun& run) {
  DrawRecord(run);
  door::NewLines(1);
  door::PrintText("@WAIT@", 0);
}

Step Review(EditRun& run) {
  if (run.mode != EditMode::kAdding) {
    ShowRecord(run);
    return Step::kReturn;
  }
  DrawRecord(run);
  CarrierCheck(run);
  door::NewLines(1);
  run.mode = EditMode::kNone;
  door::PrintLine("Is all the info Shown Correct? (Y/N)", {.colour = kLightGreen, .newLines = 0});
  return PollChoice(kCorrect).key == 'N' ? Step::kEditMenu : Step::kReturn;
}

}  // namespace addedit
