// Kept so that older includes still build: the small door operations now
// live in their own headers -- text (TrimText, DeleteText), file_exists
// (FileExists), door_clock (MinutesLeft) and child_process (ShellCommand,
// RunOnLine). Include those.
#ifndef BOARDFOLIO_DOOR_UTILITIES_H_
#define BOARDFOLIO_DOOR_UTILITIES_H_

#include "door/child_process.h"
#include "door/door_clock.h"
#include "door/file_exists.h"
#include "door/text.h"

#endif  // BOARDFOLIO_DOOR_UTILITIES_H_
