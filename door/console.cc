// The process's console: opened when standard input and output are a
// terminal of the sysop's, absent otherwise.
#include "door/console.h"

#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "door/console_ncurses.h"

namespace door {

namespace {

std::unique_ptr<Console>& Instance() {
  static std::unique_ptr<Console> console;
  return console;
}

void RingConsoleBell() {
  if (Console* console = TheConsole()) console->Bell();
}

bool HaveTerminal() {
  const char* term = std::getenv("TERM");
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && term != nullptr && *term != '\0';
}

}  // namespace

void OpenConsole(bool stdioIsCallerLine) {
  if (Instance() || stdioIsCallerLine || !HaveTerminal()) return;
  Instance() = OpenNcursesConsole(stdout, stdin);
  if (Instance()) {
    Screen().SetBell(&RingConsoleBell);
    Instance()->Paint(Screen());
  }
}

Console* TheConsole() {
  return Instance().get();
}

void CloseConsole() {
  if (!Instance()) return;
  Screen().SetBell(nullptr);
  Instance().reset();
}

void PaintConsole() {
  if (Instance()) Instance()->Paint(Screen());
}

}  // namespace door
