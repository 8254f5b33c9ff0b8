#include "door/chat.h"

#include <ctime>

#include "door/console.h"
#include "door/day_clock.h"
#include "door/door_clock.h"
#include "door/door_state.h"
#include "door/input.h"
#include "door/local_screen.h"
#include "door/output.h"
#include "door/status_line.h"
#include "door/wait_key.h"

namespace door {
namespace {

using enum door::Colour;

constexpr char kEnter = 13;
constexpr char kBackspace = 8;
constexpr char kEscape = 27;
constexpr int kLongestWait = 60000;  // ms

// Chat time is given back when the chat ends, so the time limit must not
// end the door in the middle of one: the echo skips the time check.
void Echo(const std::string& text, int colour) {
  SkipNextTimeCheck();
  PrintVerbatim(text, 0, colour);
}

void Erase(std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) PrintText("\b \b", 0);
}

void WrapIfAtEdge() {
  CallerInfo& d = Door();
  std::string word;
  if (!ChatWrapWord(d.InputText, Screen().window(1).col, &word)) return;
  Erase(word.size());
  NewLines(1);
  d.InputText = word;
  Echo(word, kKeepColour);
}

void Typed(char c, bool fromSysop) {
  CallerInfo& d = Door();
  if (c == kEnter) {
    d.InputText.clear();
    UncountLine();  // chat lines do not count towards a pause
    NewLines(1);
  } else if (c == kBackspace) {
    if (d.InputText.empty()) return;
    d.InputText.pop_back();
    Erase(1);
  } else if (c != '\0') {
    d.InputText += c;
    Echo(std::string(1, c), fromSysop ? kSysopChatColour : kCallerChatColour);
    WrapIfAtEdge();
  }
}

void Greet() {
  CallerInfo& d = Door();
  NewLines(3);
  PrintLine("Sysop started chat at " + ClockText(), {.colour = kWhite});
  NewLines(1);
  // The names come from the host's drop file: shown as they are, not read
  // for colour codes or macros.
  std::string greeting = "Hello, " + d.UserName + ". This is " + d.SysopName + ". ";
  PrintVerbatim(greeting, 0, kSysopChatColour);
  d.InputText = greeting;  // so that the first line wraps where the screen does
}

// Reads both sides until the sysop presses ESC at the console.
void Converse() {
  for (;;) {
    std::string key = PollConsoleKey();
    bool fromSysop = !key.empty();
    if (!fromSysop) key = PollCallerByte();
    if (key.empty()) {
      // The status line's clock still turns with the minute.
      std::time_t now = std::time(nullptr);
      WaitReady(MillisecondsUntil(now - now % 60 + 60, kLongestWait));
      RedrawStatusLine();
      continue;
    }
    if (fromSysop && key[0] == '\0') continue;  // function keys wait for the chat's end
    if (fromSysop && key[0] == kEscape) return;
    Typed(key[0], fromSysop);
  }
}

}  // namespace

bool ChatWrapWord(const std::string& line, int cursorColumn, std::string* word) {
  if (cursorColumn != kChatWrapColumn) return false;
  std::size_t blank = line.rfind(' ');
  if (blank == std::string::npos) return false;
  std::string tail = line.substr(blank + 1);
  if (static_cast<int>(tail.size()) >= cursorColumn) return false;
  *word = tail;
  return true;
}

void CreditChatTime(int startSecond, int endSecond) {
  int minutes = SecondsSince(startSecond, endSecond) / 60;
  Time().LogoffMinute += minutes;
  Time().CreditMinutes += minutes;
}

void Chat() {
  // Only the sysop at the console can end a chat; without one it would
  // never end.
  if (TheConsole() == nullptr) return;
  CallerInfo& d = Door();
  const std::string savedText = d.InputText;
  const auto savedKeys = d.AllowedKeys;
  Greet();
  const int start = SecondOfDay();
  d.AllowedKeys.set();
  d.AllowedKeys.reset(0);
  Converse();
  NewLines(3);
  PrintLine("Sysop ended chat at " + ClockText(), {.colour = kWhite});
  NewLines(2);
  d.InputText = savedText;
  d.AllowedKeys = savedKeys;
  CreditChatTime(start, SecondOfDay());
  Time().TimeLeft = MinutesLeft();
}

}  // namespace door
