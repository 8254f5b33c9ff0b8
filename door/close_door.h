// The one orderly end of a door run (CloseDoor is declared in
// door/session.h): the closing lines, then the drop file written back, the
// line and the console given back, and the process exit. These pieces are
// the steps CloseDoor takes.
#ifndef BOARDFOLIO_DOOR_CLOSE_DOOR_H_
#define BOARDFOLIO_DOOR_CLOSE_DOOR_H_

namespace door {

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
