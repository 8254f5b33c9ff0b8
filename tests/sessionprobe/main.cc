// A minimal door: it reads commands from the caller until it is told to
// end. Q ends through CloseDoor, C starts a chat the way a program does,
// S runs PROBE_COMMAND through ShellCommand, R runs PROBE_COMMAND on the
// caller's line. PROBE_EXIT1 and PROBE_EXIT2 set the closing lines. With
// PROBE_ONEKEY the command is one key at the kit's single-key wait instead
// of a typed line.
#include <cstdlib>
#include <string>

#include "door/child_process.h"
#include "door/close_door.h"
#include "door/door_state.h"
#include "door/input.h"
#include "door/open_door.h"
#include "door/output.h"
#include "door/text.h"
#include "door/wait_key.h"

namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

int main(int argc, char** argv) {
  door::OpenDoor(argc, argv);
  door::CallerInfo& d = door::Door();
  d.ProgramName = "Session Probe";
  d.ProgramVersion = "1.0";
  if (std::getenv("PROBE_EXIT1") != nullptr) d.ExitText1 = Env("PROBE_EXIT1");
  if (std::getenv("PROBE_EXIT2") != nullptr) d.ExitText2 = Env("PROBE_EXIT2");
  const bool oneKey = std::getenv("PROBE_ONEKEY") != nullptr;
  door::ClearScreen();
  for (;;) {
    std::string answer;
    if (oneKey) {
      door::PrintLine("Command? ", 0, 0, 14);
      answer = door::WaitKey();
      if (answer == "q") answer = "Q";
      door::NewLines(1);
    } else {
      door::InputLine("Command? ", 0, 0, 14);
      answer = door::TrimText(d.InputText);
    }
    if (answer == "Q") door::CloseDoor();
    if (answer == "C") {
      door::InputLine("", door::kChatOnly, 0, 14);
    } else if (answer == "S") {
      door::ShellCommand(Env("PROBE_COMMAND"));
    } else if (answer == "R") {
      int status = door::RunOnLine({"/bin/sh", "-c", Env("PROBE_COMMAND")});
      door::PrintLine("Status " + std::to_string(status), 0, 1, 15);
    }
    door::PrintLine("Time left " + std::to_string(door::Time().TimeLeft), 0, 1, 15);
  }
}
