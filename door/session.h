// The orderly end of a door run, the caller's time limit, the sysop's
// status line and function keys, chat and the sysop's shell.
#ifndef BOARDFOLIO_DOOR_SESSION_H_
#define BOARDFOLIO_DOOR_SESSION_H_

#include <string>

namespace door {

// Closing lines, drop-file write-back, line and console given back, exit 0.
// Runs once whatever called it; never returns.
[[noreturn]] void CloseDoor();
// The program's step for a run that the kit ends (lost carrier, time up,
// keyboard time-out, F8): it runs once, first thing in CloseDoor, and puts
// the program's hand-off files in order. The program's own exits (its
// hand-offs, its quit path) clear it with nullptr before they end.
void SetEndStep(void (*step)());
// True once the lost-carrier exit has begun (an end step may take the
// program's own path for a lost caller).
bool CarrierWasLost();
// Warnings at 5, 3 and 1 minutes left and the end at 0 (uses TimeLeft).
void TimeLimitCheck();
// Window 2, rows 24 and 25, on the local screen only.
void RedrawStatusLine();
// A console function key (the scan code after the 0). Returns true when the
// keyboard deadline of the running InputLine must start again.
bool HandleSysopKey(int scanCode);
// The sysop chat; InputLine saves and restores its own state around it.
void Chat();
// F5: screen saved, line suspended, the sysop's shell, all restored.
void DosShell();
// HW40.BSV in the BSAVE layout.
bool SaveScreen(const std::string& path);
bool LoadScreen(const std::string& path);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_SESSION_H_
