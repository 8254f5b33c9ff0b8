// Runs a child process and waits for it. A hang-up or termination signal
// that reaches batrun meanwhile is passed on to the child and does not end
// batrun: the chain goes on so that the next program can see the lost line
// and close the door run properly.
#ifndef BOARDFOLIO_BATRUN_CHILD_RUN_H_
#define BOARDFOLIO_BATRUN_CHILD_RUN_H_

#include <string>
#include <vector>

namespace batrun {

// Installs the signal handling above; once, at start.
void InstallSignalForwarding();
// Runs argv[0] with argv; returns the exit status (128 + n for a child
// killed by signal n), or -1 with *error set when it could not start.
int RunChild(const std::vector<std::string>& argv, std::string* error);

}  // namespace batrun

#endif  // BOARDFOLIO_BATRUN_CHILD_RUN_H_
