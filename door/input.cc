// Key polling from both keyboards, the carrier test and the idle wait.
// Line input is in line_input.cc.
#include "door/input.h"

#include <algorithm>

#include "door/close_door.h"
#include "door/console.h"
#include "door/door_state.h"
#include "door/hangup.h"
#include "door/line/caller_line.h"
#include "door/local_screen.h"
#include "door/output.h"
#include "door/wait_key.h"

namespace door {
namespace {

constexpr int kLongestIdle = 10;  // ms

std::string Merge(std::string caller, std::string console) {
  return console.empty() ? caller : console;
}

}  // namespace

int PeekKey() {
  return Line().Carrier() ? 1 : 0;
}

bool CarrierPresent() {
  return PeekKey() != 0;
}

std::string PollConsoleKey() {
  Console* console = TheConsole();
  return console ? console->ReadKey() : std::string();
}

std::string PollCallerByte() {
  if (IsLocal()) {
    // Local mode tests no line, so the hang-up flag is the one loss looked for.
    if (HangupSignalled()) CloseDoor(Ending::kCarrierLost);
    return "";
  }
  if (!CarrierPresent()) CloseDoor(Ending::kCarrierLost);
  if (!Line().HasInput()) return "";
  // HasInput looks at the line as well as the ring, so the carrier is tested again before a byte
  // is taken.
  if (!CarrierPresent()) CloseDoor(Ending::kCarrierLost);
  int refused = 0;
  std::string key = Line().Receive(&refused);
  // Receive may pass over several characters before it finds a key: two refused ones and then an a
  // give two bells and return the a.
  for (; refused > 0; --refused) SendToCaller("\a");  // no code-page-437 form
  return key;
}

std::string GetKey() {
  FlushCaller();
  std::string key = Merge(PollCallerByte(), PollConsoleKey());
  Door().InputText = key;
  return key;
}

void IdleWait(int ms) {
  // A negative ms becomes 0 and 50 becomes 10, so a longer wait takes repeated calls.
  WaitReady(std::clamp(ms, 0, kLongestIdle));
}

}  // namespace door
