// batrun FILE [ARG ...]: runs a DOS batch file in the current directory.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "batrun/batch_runner.h"
#include "batrun/call_group.h"
#include "batrun/child_run.h"
#include "batrun/program_finder.h"
#include "door/close_door.h"
#include "door/node_env.h"
#include "door/node_hold.h"
#include "door/program_info.h"

namespace {

constexpr door::ProgramInfo kInfo{
    "batrun", "2.1a", "FILE [ARG ...]",
    "Runs the DOS batch file FILE in the current directory the way COMMAND.COM\n"
    "does, with ARG as %1 to %9. The host opens the door with\n"
    "\"batrun BFOLIO.BAT\" in the door directory; a hang-up or termination\n"
    "signal ends the chain of programs.",
    false};

}  // namespace

int main(int argc, char** argv) {
  door::AnswerHelpOrVersion(argc, argv, kInfo);
  if (argc < 2) {
    std::fprintf(stderr, "usage: batrun %s\n", kInfo.usage);
    return 2;
  }
  std::string error;
  if (!door::PrepareNode(&error)) {  // the node's hand-off files are found from here on
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  door::NodeHold node;  // held until batrun ends
  if (batrun::BeginChain()) {
    batrun::LeadCallGroup();
    std::string notice;
    if (!node.Take(&notice, &error)) {
      door::LogLine(error);
      return door::kExitCallNotOpened;  // the call is not opened: nothing runs
    }
    if (!notice.empty()) door::LogLine(notice);
  }
  batrun::InstallSignalForwarding();
  // The door's shell helpers find the programs beside batrun through this
  // (doordir/online.sh runs linerelay from here).
  setenv("BFOLIO_PROGRAMS", batrun::OwnDirectory().c_str(), 0);
  batrun::Runner runner(stdout, batrun::OwnDirectory());
  return runner.Run(argv[1], std::vector<std::string>(argv + 2, argv + argc));
}
