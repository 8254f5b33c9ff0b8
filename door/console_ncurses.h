// The console on a real terminal through ncursesw.
#ifndef BOARDFOLIO_DOOR_CONSOLE_NCURSES_H_
#define BOARDFOLIO_DOOR_CONSOLE_NCURSES_H_

#include <cstdio>
#include <memory>

#include "door/console.h"

namespace door {

// Takes the terminal on `out` and `in` (standard output and input for the
// sysop); nullptr when TERM names no terminal ncurses knows or one that
// cannot place the cursor.
std::unique_ptr<Console> OpenNcursesConsole(std::FILE* out, std::FILE* in);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_CONSOLE_NCURSES_H_
