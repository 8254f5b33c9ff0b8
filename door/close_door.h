// The one orderly end of a door run: the closing lines, then the drop file
// written back, the line and the console given back, and the process exit.
// Below CloseDoor are the steps it takes.
#ifndef BOARDFOLIO_DOOR_CLOSE_DOOR_H_
#define BOARDFOLIO_DOOR_CLOSE_DOOR_H_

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

// ExitText1 and ExitText2 when the program set them, else "Closing Door"
// with its dots, one a second while the carrier is watched.
void ShowClosingLines();
// Waits one second of the day, testing the carrier on every pass; no wait
// once the carrier has been lost.
void WaitOneSecondWatchingCarrier();
// The lost-carrier exit has begun (the closing dots then do not wait).
void NoteCarrierLost();

}  // namespace door

#endif  // BOARDFOLIO_DOOR_CLOSE_DOOR_H_
