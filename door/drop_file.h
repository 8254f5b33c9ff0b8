// The host's drop file, in its kinds (PCBOARD.SYS 14.x and 12.x, DOOR.SYS,
// DORINFO*.DEF, CALLINFO.BBS, DOOR32.SYS): read into DoorState at start-up
// and written back at exit with the time used, the chat credit and the
// sysop's toggles.
#ifndef BOARDFOLIO_DOOR_DROP_FILE_H_
#define BOARDFOLIO_DOOR_DROP_FILE_H_

#include <string>

#include "door/door_state.h"
#include "door/drop_kind.h"

namespace door {

// Reads the drop file at `path` as `dropType` into *state. Values that cannot be read keep
// what *state held. False with a message when the file cannot be opened.
// Control bytes are dropped from the caller's name. A file that says
// "local" (port COM0, a "Local" rate, CALLINFO's LOCAL, DOOR32 type 0) is
// a remote call on port 1 when DOOR_COM1 names the caller's line.
bool ReadDropFile(DropKind dropType, const std::string& path, DoorState* state, std::string* error);
// Writes Door()'s values back into Door().DropFilePath for Door().DropType
// (nothing for local mode); the old file is replaced whole, never cut.
bool WriteDropFile(std::string* error);

// The reader and writer without the files: ParseDropFile reads a drop
// file's bytes; DropFileWriteBack gives the bytes that replace `old`, with
// `minutesLeft` as the time left. Unknown kinds change nothing and give "".
void ParseDropFile(DropKind dropType, const std::string& content, DoorState* state);
std::string DropFileWriteBack(DropKind dropType, const std::string& old, const DoorState& state,
                              int minutesLeft);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_DROP_FILE_H_
