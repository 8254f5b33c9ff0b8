// The kit's session calls for the programs in one include: the orderly end
// (close_door.h), the time limit, the status line, the sysop's keys, chat,
// the shell and the screen save. Each is declared in its own header.
#ifndef BOARDFOLIO_DOOR_SESSION_H_
#define BOARDFOLIO_DOOR_SESSION_H_

#include "door/chat.h"
#include "door/close_door.h"
#include "door/dos_shell.h"
#include "door/screen_save.h"
#include "door/status_line.h"
#include "door/sysop_keys.h"
#include "door/time_limit.h"

#endif  // BOARDFOLIO_DOOR_SESSION_H_
