// The line a drop file names, for the scripts that run after the door has
// ended (linerelay --print-line, used by doordir/online.sh): read as the
// door reads it and named as the caller's line names it.
#ifndef BOARDFOLIO_DOOR_DROP_FILE_LINE_H_
#define BOARDFOLIO_DOOR_DROP_FILE_LINE_H_

#include <string>

#include "door/door_state.h"
#include "door/line/caller_line.h"

namespace door {

// Reads the drop file at `path` (its kind from its name) and gives the
// name of the line it reaches, as the door would open it: "local" for a
// caller at the console. False with a message when the file cannot be read.
bool DropFileLineName(const std::string& path, std::string* name, std::string* error);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_DROP_FILE_LINE_H_
