#include "door/wait_key.h"

#include <poll.h>

#include <algorithm>
#include <array>
#include <climits>
#include <utility>
#include <vector>

#include "door/close_door.h"
#include "door/console.h"
#include "door/day_clock.h"
#include "door/door_clock.h"
#include "door/door_state.h"
#include "door/hangup.h"
#include "door/input.h"
#include "door/line/caller_line.h"
#include "door/output.h"
#include "door/status_line.h"
#include "door/sysop_keys.h"
#include "door/time_limit.h"

namespace door {
namespace {

using enum door::Colour;

constexpr int kWarnBelow = 7;        // minutes left from which the time limit is checked
constexpr int kLongestWait = 60000;  // ms; the minute comes round sooner anyway
constexpr int kPastTheSecond = 2;    // ms, so that the clock has turned on waking
constexpr std::string_view kTimeoutText = "Sorry, but your keyboard time has expired!";

// Takes the time left in the minute that the returned clock shows: a minute
// that turns between the two readings would otherwise put the new clock
// beside the old time left.
std::string TimeLeftWithClock() {
  std::string clock;
  do {
    clock = ClockText();
    Time().TimeLeft = MinutesLeft();
  } while (clock != ClockText());
  return clock;
}

std::time_t MinuteAfter(std::time_t when) {
  return when - when % 60 + 60;
}

bool IsFunctionKey(const std::string& key) {
  return key.size() == 2 && key[0] == '\0';
}

}  // namespace

int MillisecondsUntil(std::time_t second, int cap) {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  long long ms =
      (static_cast<long long>(second) - now.tv_sec) * 1000 - now.tv_nsec / 1000000 + kPastTheSecond;
  return static_cast<int>(std::clamp<long long>(ms, 1, cap));
}

void WaitReady(int ms, WakeFor wake) {
  WatchHangup();
  FlushCaller();
  if (HangupSignalled()) CloseDoor(Ending::kCarrierLost);
  const bool input = wake == WakeFor::kInput;
  std::vector<pollfd> fds;
  if (int signalled = HangupDescriptor(); signalled >= 0) fds.push_back({signalled, POLLIN, 0});
  if (Console* console = TheConsole(); input && console && console->Descriptor() >= 0)
    fds.push_back({console->Descriptor(), POLLIN, 0});
  Line().WaitReadable(ms, input, std::move(fds));
  if (HangupSignalled()) CloseDoor(Ending::kCarrierLost);
}

bool InputWaiting() {
  if (HangupSignalled()) return true;
  std::array<pollfd, 2> fds{};
  nfds_t count = 0;
  if (Console* console = TheConsole(); console && console->Descriptor() >= 0)
    fds[count++] = pollfd{console->Descriptor(), POLLIN, 0};
  if (Line().HasBufferedInput()) return true;
  if (int line = Line().Descriptor(); line >= 0) fds[count++] = pollfd{line, POLLIN, 0};
  return count > 0 && ::poll(fds.data(), count, 0) > 0;
}

WaitWatch::WaitWatch() : deadline_(0), shownTimeLeft_(INT_MIN) {
  RestartDeadline();
}

void WaitWatch::RestartDeadline() {
  deadline_ = std::time(nullptr) + Door().KeyboardTimeout;
}

void WaitWatch::Check() {
  const TimeState& d = Time();
  // Read before the time left: should the minute turn while this check runs,
  // the wait that follows comes back at once rather than a minute later.
  checked_ = std::time(nullptr);
  std::string clock = TimeLeftWithClock();
  if (d.TimeLeft < kWarnBelow) TimeLimitCheck();
  if (std::time(nullptr) >= deadline_) {
    PrintLine(kTimeoutText, {.colour = kLightRed, .bell = true});
    CloseDoor();
  }
  if (clock == shownClock_ && d.TimeLeft == shownTimeLeft_) return;
  shownClock_ = clock;
  shownTimeLeft_ = d.TimeLeft;
  RedrawStatusLine(clock);
}

void WaitWatch::Idle() {
  WaitReady(MillisecondsUntil(std::min(MinuteAfter(checked_), deadline_), kLongestWait));
}

std::string WaitKey() {
  WaitWatch watch;
  for (;;) {
    watch.Check();
    std::string key = GetKey();
    if (key.empty()) {
      watch.Idle();
    } else if (IsFunctionKey(key)) {
      if (HandleSysopKey(static_cast<unsigned char>(key[1]))) watch.RestartDeadline();
    } else {
      return key;
    }
  }
}

}  // namespace door
