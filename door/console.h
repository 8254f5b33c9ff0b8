// The sysop's console: the local screen painted onto a terminal with
// ncurses (code page 437 shown as Unicode) and the sysop's keyboard. Absent
// when the program has no terminal of its own; the screen is then kept but
// not painted.
#ifndef BOARDFOLIO_DOOR_CONSOLE_H_
#define BOARDFOLIO_DOOR_CONSOLE_H_

#include <string>

#include "door/local_screen.h"

namespace door {

class Console {
 public:
  virtual ~Console() = default;
  // Brings the terminal up to date with the screen (changed cells only).
  virtual void Paint(const LocalScreen& screen) = 0;
  // One key, "" when none. Function keys as "\0" + scan code (F3 61,
  // F4 62, F5 63, F7 65, F8 66, F10 68, Alt-X 45, Alt-N 49); ESC as "\x1b".
  virtual std::string ReadKey() = 0;
  virtual int Descriptor() const = 0;  // to wait on
  virtual void Bell() = 0;
  virtual bool Monochrome() const = 0;
  // Gives the terminal back (before a child uses it, and at exit).
  virtual void Suspend() = 0;
  // Takes it again and repaints everything.
  virtual void Resume(const LocalScreen& screen) = 0;
};

// Opens the console on standard input and output when they are a terminal
// and neither is the caller's line: `callerLine` is a descriptor of that
// line once it is open, -1 for a call without one. Safe to call more than
// once.
void OpenConsole(int callerLine);
// nullptr when there is no console.
Console* TheConsole();
// A local call with the console open: the one case in which the person at
// the keys is the sysop at his own terminal, to whom a shell may be given.
bool SysopAtConsole();
// Gives the terminal back for good (CloseDoor and fatal start-up exits).
void CloseConsole();
// Paints the local screen if there is a console.
void PaintConsole();
// Window 1 down to its cursor as lines of UTF-8 text, each character in
// its colours unless `colours` is false: what a console leaves on the
// terminal's own screen when curses ends.
std::string LastLinesAsText(const LocalScreen& screen, bool colours);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_CONSOLE_H_
