// Start-up and the mode dispatch.
#include "addedit/startup.h"

#include <cstdio>

#include "addedit/edit_menu.h"
#include "addedit/edit_run.h"
#include "addedit/flow.h"
#include "addedit/return_path.h"
#include "common/handoff.h"
#include "common/list_lock.h"
#include "common/name_alias.h"
#include "door/close_door.h"
#include "door/door_state.h"
#include "door/open_door.h"
#include "door/output.h"
#include "door/program_info.h"
#include "door/text.h"

namespace addedit {
namespace {

struct ModeName {
  const char* word;
  Mode mode;
};
const ModeName kModes[] = {{"ADD", Mode::kAdd}, {"EDIT", Mode::kEdit}, {"RETURN", Mode::kReturn}};

// The kit ends the call here: a lost carrier, time up, a keyboard time-out
// or F8. Temp.bat may be the upload variant, whose next line would run the
// upload again: the hand-back variant has the same first line and stops at
// End.Dat.
void EndOfCall() {
  std::string error;
  bbs::WriteTempBat(bbs::TempBat::kHandBack, door::Door().DropType, &error);
  bbs::EndCallFiles(&error);
}

Step FirstStep(EditRun& run) {
  switch (ModeOf(run.modeWord)) {
    case Mode::kEdit:
      return EditEntry(run);
    case Mode::kAdd:
      return Step::kAddDialogue;
    case Mode::kReturn:
      return Step::kReturn;
    case Mode::kUpload:
      break;
  }
  return Step::kUploadResume;
}

}  // namespace

Mode ModeOf(const std::string& modeWord) {
  for (const ModeName& m : kModes)
    if (door::Upper(modeWord) == m.word) return m.mode;
  return Mode::kUpload;
}

void RunListEdit(int argc, char** argv) {
  // Temp1.bat goes first: a run that ends before it is gone (the kit ends a
  // run on a dead line at its first output, or when the door cannot open)
  // would send the upload variant of Temp.bat through the upload batch file
  // and back here again, for ever, after a caller hung up during a transfer.
  bbs::DeleteIfExists("Temp1.bat");
  door::OpenDoor(argc, argv);
  EditRun& run = Run();
  if (argc > 1) run.configName = argv[1];
  std::string error;
  if (!bbs::WriteEndDat(&error)) StopWithError(error);
  door::SetEndStep(EndOfCall);
  door::Door().ProgramName = "Boardfolio (BETA)";
  door::Door().ProgramVersion = "2.1";
  run.advertSwitch = door::NextConfigLine();
  door::CloseConfigFile();
  door::ClearScreen();
  // A delete another run left half done is finished (or undone) once the
  // caller has his first byte: nothing before it reads the list, and every
  // taking of the list's lock deals with a journal first.
  if (!bbs::RecoverListAtStart(&error)) door::LogLine(error);
  bbs::ApplyNameAlias(&door::Door().UserName);
  if (!bbs::ReadActiveWord(&run.modeWord, &error)) StopWithError(error);
  for (Step step = FirstStep(run); step != Step::kEnd;) step = RunStep(run, step);
  door::CloseDoor();  // the steps end the run themselves; this is the last resort
}

}  // namespace addedit
