// Runs a child process and waits for it. A hang-up or termination signal
// that reaches batrun meanwhile is passed on to the child; from then on
// batrun starts nothing more, and a child that has not ended a moment
// after the signal is killed, so that the chain ends within two seconds.
// The call's chain marker BFOLIO_CHAIN ("first", then "next") is kept here
// too, in the environment the children inherit.
#ifndef BOARDFOLIO_BATRUN_CHILD_RUN_H_
#define BOARDFOLIO_BATRUN_CHILD_RUN_H_

#include <string>
#include <vector>

namespace batrun {

// Installs the signal handling above; once, at start.
void InstallSignalForwarding();
// True once a hang-up or termination signal has reached batrun.
bool HangupSeen();
// Runs argv[0] with argv, passing on the signals above, and waits for it
// (door::RunChild is the door's own, which ignores the interrupt keys
// instead). Returns the exit status (128 + n for a child killed by signal
// n), or -1 with *error set when it could not start (after a hang-up
// nothing starts: 128 + the signal, *error empty).
int RunForwardingSignals(const std::vector<std::string>& argv, std::string* error);

// A batrun the host started (no BFOLIO_CHAIN yet) begins the call's chain:
// its first door program sees "first". True for that batrun, false for one
// that a batch file of the call runs.
bool BeginChain();
// A door program of the chain has run: the later ones see "next".
void ProgramRan();

}  // namespace batrun

#endif  // BOARDFOLIO_BATRUN_CHILD_RUN_H_
