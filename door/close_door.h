// How a program of the door ends. The three programs use these exits and
// no others (start-up failures inside OpenDoor end there):
//   CloseDoor            the orderly end: the closing lines, then the drop
//                        file written back, the line and the console given
//                        back, exit 0; for a caller who has gone
//                        (Ending::kCarrierLost) the line is given up first;
//   HandOffAndCloseDoor  the same without closing text, once the program has
//                        written its hand-off files for the next program;
//   StopWithError        a failure the program cannot go on from: the reason
//                        shown, exit 1, the drop file not written back.
// A start-up failure inside OpenDoor (no drop file, a bad configuration, a
// line that cannot be opened) exits with kExitCallNotOpened, on which batrun
// stops the batch file. Below them are the steps CloseDoor takes.
#ifndef BOARDFOLIO_DOOR_CLOSE_DOOR_H_
#define BOARDFOLIO_DOOR_CLOSE_DOOR_H_

#include <string_view>

namespace door {

// The programs' exit statuses.
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitCallNotOpened = 78;  // EX_CONFIG in sysexits.h

enum class Ending {
  kClosed,
  // The caller has gone: "Carrier Dropped..." on the local screen, nothing
  // more sent to the line, and the end step (SetEndStep) told so
  // (CarrierWasLost).
  kCarrierLost,
};
// Closing lines, drop-file write-back, line and console given back, exit 0.
// Runs once whatever called it; never returns.
[[noreturn]] void CloseDoor(Ending ending = Ending::kClosed);
// The program's step for a run that the kit ends (lost carrier, time up,
// keyboard time-out, F8): it runs once, first thing in CloseDoor, and puts
// the program's hand-off files in order. The program's own exits (its
// hand-offs, its quit path) clear it with nullptr before they end.
void SetEndStep(void (*step)());
// True once the lost-carrier exit has begun (an end step may take the
// program's own path for a lost caller).
bool CarrierWasLost();

// The closing lines will show nothing (ExitText1 becomes a colour code with
// no text). Set before a step that may itself end the run, so that such an
// end inside the kit is as quiet as the program's own.
void SilenceClosingLines();
// SilenceClosingLines, the end step cleared (the program's files are in
// order), CloseDoor.
[[noreturn]] void HandOffAndCloseDoor();

// Who sees StopWithError's reason besides the sysop's console.
enum class Audience { kSysop, kSysopAndCaller };
// The reason on the local screen, or in red to the caller as well while
// the carrier holds when the audience says so; the console and the line
// given back; the reason on standard error as "<command>: <reason>" for the
// host's log (the command as door/program_info.h names it); exit 1.
[[noreturn]] void StopWithError(std::string_view reason,
                                Audience audience = Audience::kSysopAndCaller);

// ExitText1 and ExitText2 when the program set them, else "Closing Door"
// with its dots, one a second while the carrier is watched.
void ShowClosingLines();
// Waits one second of the day, testing the carrier on every pass; no wait
// once the carrier has been lost.
void WaitOneSecondWatchingCarrier();

}  // namespace door

#endif  // BOARDFOLIO_DOOR_CLOSE_DOOR_H_
