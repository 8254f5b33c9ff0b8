#include "door/dos_shell.h"

#include <cstdio>
#include <string>

#include "door/child_process.h"
#include "door/console.h"
#include "door/door_state.h"
#include "door/dos_name.h"
#include "door/line/caller_line.h"
#include "door/output.h"
#include "door/program_info.h"
#include "door/screen_save.h"

namespace door {
namespace {

using enum door::Colour;

// The shell needs the sysop's terminal; without a console there is none to
// give it, and the shell returns at once as a failed one does.
void RunSysopShell() {
  Console* console = TheConsole();
  if (console == nullptr) return;
  console->Suspend();
  ChildStreams streams;
  if (!IsLocal()) streams.hideFd = Line().Descriptor();
  std::string error;
  if (RunChild(CommandArgv("Command.Com"), streams, &error) < 0) {
    LogLine(error);
  }
}

}  // namespace

void DosShell() {
  NewLines(2);
  PrintLine("Sysop has exited to DOS, please wait...", {.colour = kLightCyan});
  std::string error;
  SaveScreen(kScreenSaveName, &error);
  FlushCaller();
  Line().Suspend();
  RunSysopShell();
  Line().Resume();
  LoadScreen(kScreenSaveName, &error);
  std::remove(ResolveName(kScreenSaveName).c_str());
  if (TheConsole() != nullptr) TheConsole()->Resume(Screen());
  NewLines(2);
  PrintLine("Thank you for waiting!", {.colour = kLightCyan});
}

}  // namespace door
