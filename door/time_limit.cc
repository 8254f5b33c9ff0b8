#include "door/time_limit.h"

#include <array>
#include <string_view>

#include "door/close_door.h"
#include "door/door_state.h"
#include "door/output.h"

namespace door {
namespace {

using enum door::Colour;

struct Warning {
  int minutes;
  std::string_view text;
};
constexpr std::array<Warning, 3> kWarnings{{
    {5, "You have 5 minutes remaining."},
    {3, "You have 3 minutes remaining."},
    {1, "You have 1 minute remaining."},
}};
constexpr int kTimeUpLevel = 99;

}  // namespace

void TimeLimitCheck() {
  TimeState& d = Time();
  const int left = d.TimeLeft;
  for (const Warning& w : kWarnings) {
    // Equality, so each warning is given once, in the minute it names.
    if (left == w.minutes && d.WarningLevel != w.minutes) {
      SkipNextTimeCheck();  // the warning's own line must not run this check again
      NewLines(1);
      PrintLine(w.text, {.colour = kLightRed, .bell = true});
      d.WarningLevel = w.minutes;
      return;
    }
  }
  if (left <= 0 && d.WarningLevel != kTimeUpLevel) {
    NewLines(2);
    SkipNextTimeCheck();
    d.WarningLevel = kTimeUpLevel;
    PrintLine("Sorry, but your time is up!", {.colour = kLightRed, .bell = true});
    CloseDoor();
  }
}

}  // namespace door
