// batrun FILE [ARG ...]: runs a DOS batch file in the current directory.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "batrun/batch_runner.h"
#include "batrun/child_run.h"
#include "batrun/program_finder.h"
#include "door/node_env.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fputs("usage: batrun FILE [ARG ...]\n", stderr);
    return 2;
  }
  std::string error;
  if (!door::PrepareNode(&error)) {  // the node's hand-off files are found from here on
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  batrun::InstallSignalForwarding();
  // The door's shell helpers find the programs beside batrun through this
  // (doordir/online.sh runs linerelay from here).
  setenv("BFOLIO_PROGRAMS", batrun::OwnDirectory().c_str(), 0);
  batrun::Runner runner(stdout, batrun::OwnDirectory());
  return runner.Run(argv[1], std::vector<std::string>(argv + 2, argv + argc));
}
