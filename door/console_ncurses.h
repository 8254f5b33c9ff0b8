// The console on a real terminal through ncursesw.
#ifndef BOARDFOLIO_DOOR_CONSOLE_NCURSES_H_
#define BOARDFOLIO_DOOR_CONSOLE_NCURSES_H_

#include <memory>

#include "door/console.h"

namespace door {

// Takes the terminal on standard input and output; nullptr when TERM names
// no terminal ncurses knows or one that cannot place the cursor.
std::unique_ptr<Console> OpenNcursesConsole();

}  // namespace door

#endif  // BOARDFOLIO_DOOR_CONSOLE_NCURSES_H_
