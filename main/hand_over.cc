// Each hand-over writes its files, then ends silently so that the next
// program's screen follows without a closing message.
#include "main/hand_over.h"

#include <string>

#include "common/handoff.h"
#include "door/close_door.h"
#include "door/door_state.h"
#include "main/failure_policy.h"

namespace bfmain {
namespace {

void Check(bool ok, const std::string& error) {
  if (!ok) OnFailure({Failure::kOther, error});
}

// Into the add/edit program: End.dat goes, so that the one-shot batch file
// carries on back to the main program afterwards -- once the hand-off's own
// files are written, so that a hand-off that failed still stops the chain.
void HandOverToListEdit(bbs::TempBat variant, const char* word) {
  std::string error;
  Check(bbs::WriteTempBat(variant, door::Door().DropType, &error), error);
  Check(bbs::WriteActive(word, &error), error);
  bbs::DeleteIfExists("End.dat");
  door::HandOffAndCloseDoor();  // the files are this hand-off's
}

}  // namespace

void HandOverToSearch() {
  std::string error;
  Check(bbs::WriteTempBat(bbs::TempBat::kSearch, door::Door().DropType, &error), error);
  door::HandOffAndCloseDoor();  // the files are this hand-off's
}

void HandOverToAdd() {
  HandOverToListEdit(bbs::TempBat::kAdd, "ADD");
}

void HandOverToEdit() {
  HandOverToListEdit(bbs::TempBat::kModify, "EDIT");
}

}  // namespace bfmain
