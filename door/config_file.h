// The door configuration file: the drop file's path, the BBS name and the
// sysop's first and last name on four lines. The file stays open after them
// so that a program can read lines of its own that follow.
#ifndef BOARDFOLIO_DOOR_CONFIG_FILE_H_
#define BOARDFOLIO_DOOR_CONFIG_FILE_H_

#include <string>

#include "door/drop_kind.h"

namespace door {

struct ConfigLines {
  std::string dropFilePath;
  std::string boardName;
  std::string sysopFirstName;
  std::string sysopLastName;
};

// Opens `path` (a DOS name) and reads its four lines; a line that is missing
// reads as "". False with a message when the file cannot be read.
bool OpenConfigFile(const std::string& path, ConfigLines* lines, std::string* error);
// What follows the four lines, "" past the end (or before a file is open).
std::string ReadConfigLine();
std::string ReadConfigItem();
void CloseConfig();

// The drop-file kind that the end of line 1 names, kPcb14 when none does.
DropKind DropTypeFromPath(const std::string& dropFilePath);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_CONFIG_FILE_H_
