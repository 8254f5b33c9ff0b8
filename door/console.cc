// The process's console: opened when standard input and output are a
// terminal of the sysop's, absent otherwise.
#include "door/console.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "door/console_ncurses.h"
#include "door/cp437.h"
#include "door/line/caller_line.h"
#include "door/line/line_device.h"
#include "door/output.h"
#include "door/session.h"

namespace door {

namespace {

// A reference to the session's owning pointer, so opening and closing can replace it.
std::unique_ptr<Console>& Instance() {
  return CurrentSession().console;
}

// Looks the console up at each ring instead of holding a pointer to it.
void RingConsoleBell() {
  if (Console* console = TheConsole()) console->Bell();
}

bool HaveTerminal() {
  const char* term = std::getenv("TERM");
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && term != nullptr && *term != '\0';
}

// A negative descriptor means there is no line to compare with.
bool IsCallerLine(int callerLine) {
  using serial::SameTerminal;
  return callerLine >= 0 &&
         (SameTerminal(callerLine, STDIN_FILENO) || SameTerminal(callerLine, STDOUT_FILENO));
}

}  // namespace

std::string LastLinesAsText(const LocalScreen& screen, bool colours) {
  const Window& w = screen.window(1);
  std::string lines;
  // top and row both count from 1: with top 1 and the cursor on row 3, rows 1 to 3 are taken.
  for (int row = w.top; row < w.top + w.row; ++row) {
    int end = LocalScreen::kColumns;
    while (end > 0 && screen.CharAt(row, end) == ' ') --end;
    // No attribute equals -1, so each row sets its colour anew after the reset that ended the row
    // before.
    int shown = -1;
    for (int col = 1; col <= end; ++col) {
      // Drops the blink bit: 0x9E becomes 0x1E, foreground 14 on background 1.
      const int attribute = screen.AttributeAt(row, col) & 0x7F;
      if (colours && attribute != shown) lines += AnsiColour(attribute & 15, attribute >> 4);
      shown = attribute;
      lines += Cp437ToUtf8(std::string(1, static_cast<char>(screen.CharAt(row, col))));
    }
    lines += colours && shown >= 0 ? "\x1b[0m\n" : "\n";
  }
  return lines;
}

void OpenConsole(int callerLine) {
  // An open console is kept, which makes repeated calls harmless.
  if (!Instance() && HaveTerminal() && !IsCallerLine(callerLine)) {
    Instance() = OpenNcursesConsole(stdout, stdin);
    // Opening can still fail, for instance when TERM is unknown; the program then runs without a
    // console.
    if (Instance()) {
      Screen().SetBell(&RingConsoleBell);
      Instance()->Paint(Screen());
    }
  }
  // Without a console nobody watches the local screen being drawn.
  Screen().SetLazy(Instance() == nullptr);
}

Console* TheConsole() {
  return Instance().get();
}

bool SysopAtConsole() {
  return IsLocal() && TheConsole() != nullptr;
}

void CloseConsole() {
  if (!Instance()) return;
  // The bell hook goes before the console it rings. Destroying the console prints the screen's
  // last lines, so the screen must still exist here.
  Screen().SetBell(nullptr);
  Instance().reset();
}

void PaintConsole() {
  if (Instance()) Instance()->Paint(Screen());
}

}  // namespace door
