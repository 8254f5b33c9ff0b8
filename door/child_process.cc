// Placeholder until the child-process code lands.
#include "door/utilities.h"

namespace door {

void ShellCommand(const std::string&) {}
int RunOnLine(const std::vector<std::string>&) { return -1; }

}  // namespace door
