// listseek: the search program of the door.
#include <cstdio>
#include <string>

#include "common/handoff.h"
#include "common/list_lock.h"
#include "common/name_alias.h"
#include "door/close_door.h"
#include "door/door_state.h"
#include "door/open_door.h"
#include "door/output.h"
#include "door/program_info.h"
#include "search/search_session.h"

namespace {

constexpr door::ProgramInfo kInfo{
    "listseek", "2.1", door::kDoorUsage,
    "Searches the board list; started by the main program through Temp.bat.", true};

// The kit ends the call here: a lost carrier, time up, a keyboard time-out
// or F8.
void EndOfCall() {
  std::string error;
  bbs::EndCallFiles(&error);
}

}  // namespace

int main(int argc, char** argv) {
  door::AnswerHelpOrVersion(argc, argv, kInfo);
  door::OpenDoor(argc, argv);
  std::string error;
  if (!bbs::WriteEndDat(&error)) door::StopWithError(error);
  door::SetEndStep(EndOfCall);
  door::Door().ProgramName = "Boardfolio (BETA)";
  door::Door().ProgramVersion = "2.1";
  door::ClearScreen();
  // A delete another run left half done is finished (or undone) once the
  // caller has his first byte: nothing before it reads the list, and every
  // taking of the list's lock deals with a journal first.
  if (!bbs::RecoverListAtStart(&error)) door::LogLine(error);
  door::CloseConfigFile();
  bbs::ApplyNameAlias(&door::Door().UserName);
  search::RunSearch();
}
