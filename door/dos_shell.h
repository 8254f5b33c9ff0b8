// F5 at the console: the caller is told, the screen saved, the line
// suspended, the sysop's shell run, and all of it restored.
#ifndef BOARDFOLIO_DOOR_DOS_SHELL_H_
#define BOARDFOLIO_DOOR_DOS_SHELL_H_

namespace door {

void DosShell();

}  // namespace door

#endif  // BOARDFOLIO_DOOR_DOS_SHELL_H_
