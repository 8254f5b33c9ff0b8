// Child programs run from the door and waited for: the sysop's shell,
// commands, and programs that talk to the caller over the line (ShellCommand
// and RunOnLine of door/utilities.h are built on these).
#ifndef BOARDFOLIO_DOOR_CHILD_PROCESS_H_
#define BOARDFOLIO_DOOR_CHILD_PROCESS_H_

#include <string>
#include <vector>

namespace door {

// "Command.Com" (any case) is the sysop's interactive shell: $SHELL, else
// /bin/sh. Any other command line runs through /bin/sh -c.
std::vector<std::string> CommandArgv(const std::string& command);

struct ChildStreams {
  int in = 0;       // becomes the child's standard input
  int out = 1;      // and standard output
  int hideFd = -1;  // a descriptor the child must not inherit (the line)
};

// Starts argv (searched on PATH) and waits for it. Returns its exit status
// (128 + the signal when a signal ended it), or -1 with a message when it
// could not start. The door ignores the terminal's interrupt keys meanwhile.
int RunChild(const std::vector<std::string>& argv, const ChildStreams& streams, std::string* error);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_CHILD_PROCESS_H_
