// The caller's time limit: a warning in each of the minutes 5, 3 and 1,
// and the end of the door when the time is used up.
#include <array>
#include <string_view>

#include "door/door_state.h"
#include "door/output.h"
#include "door/session.h"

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
  DoorState& d = Door();
  const int left = d.TimeLeft;
  for (const Warning& w : kWarnings) {
    // Equality, so each warning is given once, in the minute it names.
    if (left == w.minutes && d.WarningLevel != w.minutes) {
      d.WarningGate = false;  // the warning's own line must not run this check again
      NewLines(1);
      PrintLine(w.text, {.colour = kLightRed, .bell = true});
      d.WarningLevel = w.minutes;
      return;
    }
  }
  if (left <= 0 && d.WarningLevel != kTimeUpLevel) {
    NewLines(2);
    d.WarningGate = false;
    d.WarningLevel = kTimeUpLevel;
    PrintLine("Sorry, but your time is up!", {.colour = kLightRed, .bell = true});
    CloseDoor();
  }
}

}  // namespace door
