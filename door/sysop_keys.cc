/*
 * Maps a scan code from the sysop's console to its handler through a table and passes the
 * handler's answer back to the caller. The toggles change a flag in the shared door state and
 * redraw the status line, so the flag must change first. The shell and chat answer true.
 */
#include "door/sysop_keys.h"

#include <array>

#include "door/chat.h"
#include "door/close_door.h"
#include "door/door_state.h"
#include "door/dos_shell.h"
#include "door/output.h"
#include "door/status_line.h"

namespace door {
namespace {

using enum door::Colour;

void Toggle(bool& flag) {
  flag = !flag;
}

// Each handler answers whether the running InputLine must start its
// keyboard deadline again (the sysop, not the caller, used the time).
bool TogglePrinter() {
  Toggle(Door().PrinterOn);
  RedrawStatusLine();
  return false;
}
bool TogglePageBell() {
  Toggle(Door().PageBell);
  RedrawStatusLine();
  return false;
}
bool ToggleCallerAlarm() {
  Toggle(Door().CallerAlarm);
  RedrawStatusLine();
  return false;
}
bool ToggleExitToDos() {
  Toggle(Door().ExitToDos);
  // Only one of the two pending exits can be on, so switching either key clears the other flag,
  // even when its own goes off.
  Door().SysopNext = false;
  RedrawStatusLine();
  return false;
}
bool ToggleSysopNext() {
  Toggle(Door().SysopNext);
  Door().ExitToDos = false;
  RedrawStatusLine();
  return false;
}
bool Shell() {
  DosShell();
  return true;
}
// Has no return statement because CloseDoor ends the program; the message must therefore go out
// before it.
bool SendCallerBack() {
  NewLines(3);
  PrintLine("Sysop requested you return to " + Door().BoardName + "...",
            {.colour = kLightRed, .bell = true});
  CloseDoor();
}
bool StartChat() {
  Chat();
  return true;
}

struct SysopKey {
  int scanCode;
  bool (*handle)();
};
constexpr std::array<SysopKey, 8> kSysopKeys{{
    {kScanF3, TogglePrinter},
    {kScanF4, TogglePageBell},
    {kScanF5, Shell},
    {kScanF7, ToggleCallerAlarm},
    {kScanF8, SendCallerBack},
    {kScanF10, StartChat},
    {kScanAltX, ToggleExitToDos},
    {kScanAltN, ToggleSysopNext},
}};

}  // namespace

bool HandleSysopKey(int scanCode) {
  // The first match wins, so a scan code belongs in the table only once.
  for (const SysopKey& key : kSysopKeys) {
    if (key.scanCode == scanCode) return key.handle();
  }
  return false;  // other function keys do nothing
}

}  // namespace door
