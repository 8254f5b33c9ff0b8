// The add dialogue.
#include "addedit/add_dialogue.h"

#include "addedit/advert_upload.h"
#include "addedit/board_store.h"
#include "addedit/choice_dialogues.h"
#include "addedit/duplicate_check.h"
#include "addedit/field_dialogues.h"
#include "addedit/flow.h"
#include "addedit/return_path.h"
#include "addedit/title_block.h"
#include "common/bbs_address.h"
#include "common/list_lock.h"
#include "door/door_state.h"
#include "door/file_lock.h"
#include "door/output.h"
#include "door/text.h"

namespace addedit {
namespace {

using enum door::Colour;

// A message that ends the add with nothing written: false, for the return
// path.
bool Refuse(EditRun& run, const std::string& text, door::Colour colour) {
  CarrierCheck(run);
  TitleBlock();
  door::NewLines(2);
  door::PrintLine(text, {.colour = colour});
  door::NewLines(2);
  door::PrintText("@WAIT@", 1);
  return false;
}

bool DuplicateMessage(EditRun& run) {
  return Refuse(run, kAlreadyListedText, kLightCyan);
}

// Refuses a board that is listed already, or that the list has no room
// for, before the caller types the rest (false). The store checks again.
bool DuplicateCheck(EditRun& run, const std::string& typedName) {
  CarrierCheck(run);
  std::string error;
  door::FileLock lock;
  if (!bbs::LockList(door::LockKind::kShared, &lock, &error)) return Refuse(run, error, kLightRed);
  OpenList(run);
  WalkResult walk = FindNewPosition(run.list, run.typedNumber, typedName, &run.record,
                                    &run.position, &error, run.typedAddress);
  run.list.Close();
  lock.Release();
  switch (walk) {
    case WalkResult::kError:
      StopWithError(error);
    case WalkResult::kDuplicate:
      return DuplicateMessage(run);
    case WalkResult::kFreePosition:
      break;
  }
  return run.position <= kMaxBoards || Refuse(run, kListFullMessage, kLightRed);
}

// The duplicate check once more and the write, as one step under the lock;
// false when the board was refused.
bool Store(EditRun& run, const std::string& typedName) {
  std::string error;
  switch (StoreNewBoard(&run.record, run.typedNumber, typedName, run.typedAddress, &run.position,
                        &error)) {
    case Stored::kDuplicate:
      return DuplicateMessage(run);
    case Stored::kListFull:
    case Stored::kFailed:
      return Refuse(run, error, kLightRed);
    case Stored::kStored:
      break;
  }
  run.stored = kBoardStored;
  run.opened = {run.record, run.position};
  return true;
}

void Networks(EditRun& run) {
  for (int n = 0; n < bbs::kNetworkSlots; ++n) {
    if (n > 0) door::ClearScreen();
    NetworkNameDialogue(run, n);
    if (run.record.NetworkName[n].IsBlank()) {
      FillNoNetwork(run.record, n);
      return;
    }
    NodeNumberDialogue(run, n);
  }
}

bool AdvertsAllowed(const std::string& advertSwitch) {
  return door::Upper(advertSwitch) == "YES";
}

}  // namespace

void FillNoNetwork(bbs::BbsRecord& record, int fromSlot) {
  for (int n = fromSlot; n < bbs::kNetworkSlots; ++n) record.NetworkName[n] = "No Network";
}

Step AddDialogue(EditRun& run) {
  run.mode = EditMode::kAdding;
  // The number, then the address; a board needs one of the two, so both
  // left empty start over at the number.
  while (!NumberDialogue(run, &run.typedNumber, true)) {
  }
  run.typedAddress = bbs::AddressText(run.record);
  door::ClearScreen();
  std::string typedName;
  if (!RunFieldDialogue(run, Field::kName, &typedName)) return Step::kReturn;
  if (!DuplicateCheck(run, typedName)) return Step::kReturn;
  run.record.BbsNumber = run.typedNumber;
  run.record.BbsName = typedName;
  bbs::SetAddress(run.record, run.typedAddress);
  // The remaining questions, each on a cleared screen.
  door::ClearScreen();
  RunFieldDialogue(run, Field::kSysop);
  door::ClearScreen();
  RunFieldDialogue(run, Field::kCoSysop);
  door::ClearScreen();
  RunFieldDialogue(run, Field::kLocation);
  door::ClearScreen();
  RunChoiceDialogue(run, Choice::kBaud);
  door::ClearScreen();
  RunFieldDialogue(run, Field::kHours);
  for (Choice c :
       {Choice::kSoftware, Choice::kPublic, Choice::kPay, Choice::kMultiNode, Choice::kBoardType}) {
    door::ClearScreen();
    RunChoiceDialogue(run, c);
  }
  door::ClearScreen();
  Networks(run);
  door::ClearScreen();
  DescriptionDialogue(run);
  run.record.Owner = door::Door().UserName;
  if (!Store(run, typedName)) return Step::kReturn;
  LogChange(run, bbs::Change::kAdd);
  return AdvertsAllowed(run.advertSwitch) ? Step::kUploadOffer : Step::kReview;
}

}  // namespace addedit
