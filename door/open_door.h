// Door start-up: the command line, the door configuration file, the drop
// file, the line and the local screen, in the order every program needs.
#ifndef BOARDFOLIO_DOOR_OPEN_DOOR_H_
#define BOARDFOLIO_DOOR_OPEN_DOOR_H_

#include <string>
#include <string_view>

namespace door {

// Fills Door() from the command line (the arguments after the program
// name, joined by blanks), the configuration file and the drop file, opens
// the caller's line for a remote caller and sets up the local screen.
// Ends the program with the start-up message where a start-up step fails.
void OpenDoor(int argc, char** argv);
void OpenDoor(std::string_view commandLine);

// The configuration file stays open after its four lines: these read on
// after them. NextConfigLine gives the next whole line, NextConfigItem the
// next item (up to a comma or the end of the line); both give "" past the
// end of the file. CloseConfigFile closes it.
std::string NextConfigLine();
std::string NextConfigItem();
void CloseConfigFile();

}  // namespace door

#endif  // BOARDFOLIO_DOOR_OPEN_DOOR_H_
