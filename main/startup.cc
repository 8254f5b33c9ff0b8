// Start-up, in the order the batch files and the other programs rely on:
// End.Dat exists before anything can go wrong, and Active.dat decides
// between the title screen and the main menu.
#include "main/startup.h"

#include <cstdio>
#include <string>

#include "common/handoff.h"
#include "common/list_lock.h"
#include "common/name_alias.h"
#include "door/close_door.h"
#include "door/door_state.h"
#include "door/file_exists.h"
#include "door/open_door.h"
#include "door/output.h"
#include "door/program_info.h"
#include "main/failure_policy.h"
#include "main/main_menu.h"
#include "main/quit_path.h"
#include "main/title_screen.h"

namespace bfmain {
namespace {

// The kit ends the call here (time up, keyboard time-out, lost carrier,
// F8): the quit path's files, so that the chain stops and nothing of this
// call steers the next one.
void EndOfCall() {
  std::string error;
  bbs::QuitPathFiles(&error);
}

// A new call; what an earlier call left behind (killed between two
// hand-offs) goes too.
void FirstStart() {
  for (const char* stale : {"End.dat", "Temp.Bat", "Active.dat", "Temp1.bat", "Temp.dat"})
    bbs::DeleteIfExists(stale);
  CarrierCheck();
  bbs::ScreenWriter& out = bbs::DoorWriter();
  DrawTitleScreen(out);
  out.NewLines(2);
  DrawNoticePanel(out);
  out.NewLines(2);
  out.Text("@WAIT@", 0);
}

}  // namespace

void RunMainProgram(int argc, char** argv) {
  door::OpenDoor(argc, argv);
  std::string error;
  if (!bbs::WriteEndDat(&error)) door::StopWithError(error, door::Audience::kSysop);
  door::SetEndStep(EndOfCall);
  door::Door().ProgramName = kProgramName;
  door::Door().ProgramVersion = kProgramVersion;
  door::NextConfigItem();  // the advertisement switch, the add/edit program's
  // A caller lost while another program of the door ran comes back here:
  // the kit would end the run at the first output, leaving the hand-off
  // files behind, so the quit path gets its chance first.
  CarrierCheck();
  door::ClearScreen();
  // A delete another run left half done is finished (or undone) once the
  // caller has his first byte: nothing before it reads the list, and every
  // taking of the list's lock deals with a journal first.
  if (!bbs::RecoverListAtStart(&error)) door::LogLine(error);
  door::CloseConfigFile();
  SetContext(Context::kMenu);
  bbs::ApplyNameAlias(&door::Door().UserName);
  if (bbs::FirstProgramOfCall() || !door::FileFound("Active.dat")) FirstStart();
  MainMenu();
}

}  // namespace bfmain
