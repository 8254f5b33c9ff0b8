// Warnings at start-up about a drop file that works but misleads the door,
// for the sysop's log: standard error, unless standard error is the
// caller's own line (a host that runs the door on a pseudo-terminal gives
// it stdout and stderr alike), where the caller would read it instead.
#ifndef BOARDFOLIO_DOOR_STARTUP_WARNING_H_
#define BOARDFOLIO_DOOR_STARTUP_WARNING_H_

#include <string>

#include "door/door_state.h"

namespace door {

// A DORINFO file whose first and last names are the same word (ENiGMA½
// writes the first name on both lines): every caller who shares that first
// name would share one owner name. "" when there is nothing to warn of.
std::string DorInfoNameWarning(const DoorState& d);

// Writes the warning as one line on standard error unless that is the
// caller's line, named as CallerLine::NameFor names it ("" for a local
// caller, who has none).
void ShowStartupWarning(const std::string& warning, const std::string& lineName);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_STARTUP_WARNING_H_
