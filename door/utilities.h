// Small door operations shared by the kit and the programs.
#ifndef BOARDFOLIO_DOOR_UTILITIES_H_
#define BOARDFOLIO_DOOR_UTILITIES_H_

#include <string>
#include <string_view>
#include <vector>

#include "door/text.h"  // TrimText and DeleteText, once declared here

namespace door {

// -1 when a directory entry of that DOS name exists (files and
// directories), 0 when none does; -1 also for a name in a missing directory.
// The last component may hold the wildcards * and ?.
int FileExists(std::string_view name);
// FileExists as a truth: true for -1.
bool FileFound(std::string_view name);

// Minutes until LogoffMinute, never below 0.
//
// LogoffMinute counts minutes from the midnight before the door started, so
// it passes 1439 for a run that crosses midnight. The current minute is
// counted on the same scale: the minute of the day at the start plus the
// time elapsed since (DoorMinute), so time left falls by one a minute across
// midnight (and across a clock change) instead of jumping by a day. A caller
// whose time has run out gets 0, never a day of minutes back.
int MinutesLeft();
// The pure rule behind MinutesLeft.
int MinutesLeftAt(long doorMinute, int logoffMinute);
// Marks the door's start (OpenDoor) and returns the minute of the day.
int StartDoorClock();
// Minutes from the midnight before the start to now; before StartDoorClock,
// the minute of the day.
long DoorMinute();

// Runs a command (the sysop's shell for "Command.Com") with the line
// released and reopened afterwards, the screen saved and restored.
void ShellCommand(const std::string& command);
// Runs argv as a child with the caller's line as its standard input and
// output (the console when local), the kit's own use of the line suspended
// meanwhile. Returns the child's exit status, -1 when it could not start.
int RunOnLine(const std::vector<std::string>& argv);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_UTILITIES_H_
