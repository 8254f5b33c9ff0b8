// Every wait of the door for the caller or the sysop. A wait blocks in poll
// until a key or a byte arrives, queued output can drain, the host hangs up,
// or the next thing falls due: the minute that turns the status line's clock
// and the caller's time left, or the keyboard deadline. Nothing ticks in
// between. While it waits the kit keeps the caller's time limit and its
// warnings, the keyboard time-out and the status line, and serves the
// sysop's function keys, at every wait alike.
#ifndef BOARDFOLIO_DOOR_WAIT_KEY_H_
#define BOARDFOLIO_DOOR_WAIT_KEY_H_

#include <ctime>
#include <string>

namespace door {

enum class WakeFor {
  kInput,       // a key or a byte, room on the line, a hang-up
  kHangupOnly,  // only a hang-up (the line's unread bytes stay unread)
};

// Hands gathered output to the line, then blocks until `wake` or at most
// `ms` milliseconds (-1: no limit). A hang-up signal ends the door through
// the lost-carrier exit.
void WaitReady(int ms, WakeFor wake = WakeFor::kInput);

// True when a key or a byte may be waiting, or the line has hung up: one
// look at the console and the line without waiting, for loops that only
// glance at the keyboards between pieces of output.
bool InputWaiting();

// Milliseconds from now until the clock reaches `second` (whole seconds
// since the epoch), at least 1, at most `cap`.
int MillisecondsUntil(std::time_t second, int cap);

// The time kept while waiting for keys; one per wait.
class WaitWatch {
 public:
  WaitWatch();  // the keyboard deadline counts from now
  void RestartDeadline();
  // Time left and its warnings or end, the keyboard time-out, the status
  // line when its minute or the time left changed. May end the door.
  void Check();
  // Blocks until input or the next thing due after the last Check.
  void Idle();

 private:
  std::time_t deadline_;
  std::time_t checked_ = 0;  // when Check last read the clock
  std::string shownClock_;
  int shownTimeLeft_;
};

// One key from either keyboard as GetKey returns it, waiting as long as it
// takes under a WaitWatch. The sysop's function keys (F10's chat included)
// are served here and never returned.
std::string WaitKey();

}  // namespace door

#endif  // BOARDFOLIO_DOOR_WAIT_KEY_H_
