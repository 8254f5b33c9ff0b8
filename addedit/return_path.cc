// The return path, the carrier check and the error stop.
#include "addedit/return_path.h"

#include <cstdio>
#include <cstdlib>

#include "addedit/duplicate_check.h"
#include "common/board_update.h"
#include "common/handoff.h"
#include "door/close_door.h"
#include "door/console.h"
#include "door/door_state.h"
#include "door/input.h"
#include "door/line/caller_line.h"
#include "door/output.h"
#include "door/text.h"

namespace addedit {

using enum door::Colour;

void ReturnPath(EditRun& run) {
  // A lost caller ends the call here: batrun, which has seen the hang-up as
  // a signal, would start no main program to end it.
  if (!door::IsLocal() && !door::CarrierPresent()) door::CloseDoor(door::Ending::kCarrierLost);
  run.list.Close();
  // With the carrier gone any output ends the door inside the kit before
  // the hand-back files are written, and the chain would stop here.
  if (door::CarrierPresent()) door::NewLines(1);
  door::SilenceClosingLines();
  std::string error;
  if (!bbs::WriteTempBat(bbs::TempBat::kHandBack, door::Door().DropType, &error))
    StopWithError(HandOffFailure(run, error));
  // End.dat goes last: a hand-back that could not be written leaves it, and
  // the chain stops as on any other failure.
  if (!bbs::WriteActive("RETURN", &error)) StopWithError(HandOffFailure(run, error));
  bbs::DeleteIfExists("End.dat");
  door::HandOffAndCloseDoor();  // the files are this hand-back's
}

std::string HandOffFailure(const EditRun& run, const std::string& error) {
  return run.stored.empty() ? error : run.stored + " " + error;
}

void CarrierCheck(EditRun&) {
  // What the return path would do first for a caller who has gone.
  if (!door::CarrierPresent() && !door::IsLocal()) door::CloseDoor(door::Ending::kCarrierLost);
}

void CarrierCheckHook() {
  CarrierCheck(Run());
}

void OpenList(EditRun& run) {
  if (run.list.IsOpen()) return;
  std::string error;
  if (!run.list.Open(&error)) StopWithError(error);
}

Step NotSaved(EditRun& run, const std::string& why) {
  door::NewLines(2);
  door::PrintLine(why, {.colour = kLightRed});
  door::NewLines(1);
  door::PrintText("@WAIT@", 1);
  run.list.Close();
  return Step::kReturn;
}

bool WriteWorkingRecord(EditRun& run) {
  run.list.Close();
  std::string error;
  // A name another board has taken meanwhile is refused here too.
  auto replace = [&run](long at, bbs::BbsRecord* record, std::string* failure) {
    bbs::ListFile list;
    if (!list.Open(failure)) return false;
    if (RenamedOntoAnother(list, run.record, run.opened.original, at, failure)) {
      *failure = door::TrimText(kAlreadyListedText);
      return false;
    }
    if (!failure->empty()) return false;
    *record = run.record;
    return true;
  };
  switch (bbs::UpdateBoard(&run.opened, replace, &error)) {
    case bbs::Update::kSaved:
      run.stored = kChangesSaved;
      run.position = run.opened.position;
      run.record = run.opened.original;
      return true;
    case bbs::Update::kGone:
      NotSaved(run, bbs::kBoardGone);
      return false;
    case bbs::Update::kFailed:
      break;
  }
  NotSaved(run, error);
  return false;
}

void LogChange(const EditRun& run, bbs::Change what) {
  bbs::Log({what, door::Door().UserName, static_cast<int>(run.position),
            std::string(run.record.BbsName.view())});
}

}  // namespace addedit
