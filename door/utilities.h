// Small door operations shared by the kit and the programs.
#ifndef BOARDFOLIO_DOOR_UTILITIES_H_
#define BOARDFOLIO_DOOR_UTILITIES_H_

#include <string>
#include <string_view>
#include <vector>

namespace door {

// -1 when a directory entry of that DOS name exists (files and
// directories), 0 when none does; -1 also for a name in a missing directory.
int FileExists(std::string_view name);
std::string TrimText(std::string_view text);
// Minutes until LogoffMinute.
int MinutesLeft();
// Removes characters first to last (1-based, inclusive).
std::string DeleteText(std::string_view text, int first, int last);
// Runs a command (the sysop's shell for "Command.Com") with the line
// released and reopened afterwards, the screen saved and restored.
void ShellCommand(const std::string& command);
// Runs argv as a child with the caller's line as its standard input and
// output (the console when local), the kit's own use of the line suspended
// meanwhile. Returns the child's exit status, -1 when it could not start.
int RunOnLine(const std::vector<std::string>& argv);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_UTILITIES_H_
