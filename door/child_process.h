// Child programs: the one way the door and the batch runner start one
// (StartChild), and those run from the door and waited for: the sysop's
// shell, commands, and programs that talk to the caller over the line
// (ShellCommand and RunOnLine below are built on these).
#ifndef BOARDFOLIO_DOOR_CHILD_PROCESS_H_
#define BOARDFOLIO_DOOR_CHILD_PROCESS_H_

#include <signal.h>
#include <sys/types.h>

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

// How StartChild starts a child.
struct ChildStart {
  bool searchPath = true;              // argv[0] without a '/' is looked up on PATH
  const sigset_t* defaults = nullptr;  // signals set to their default; null: all
  const sigset_t* mask = nullptr;      // the child's blocked signals; null: none
};

// Starts argv without waiting: its pid, or -1 with "Cannot start <argv[0]>:
// <reason>" (also when the program cannot be executed).
pid_t StartChild(const std::vector<std::string>& argv, const ChildStreams& streams,
                 const ChildStart& how, std::string* error);
// Waits for the child: its exit status, 128 + the signal that ended it.
int WaitForChild(pid_t pid);

// Starts argv (searched on PATH) and waits for it. Returns its exit status
// (128 + the signal when a signal ended it), or -1 with a message when it
// could not start. The door ignores the terminal's interrupt keys meanwhile.
int RunChild(const std::vector<std::string>& argv, const ChildStreams& streams, std::string* error);

// Runs a command (the sysop's shell for "Command.Com") with the line
// released and reopened afterwards, the screen saved and restored.
void ShellCommand(const std::string& command);
// Runs argv as a child with the caller's line as its standard input and
// output (the console when local), the kit's own use of the line suspended
// meanwhile. Returns the child's exit status, -1 when it could not start.
int RunOnLine(const std::vector<std::string>& argv);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_CHILD_PROCESS_H_
