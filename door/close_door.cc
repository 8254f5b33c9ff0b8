#include "door/close_door.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>

#include "door/console.h"
#include "door/day_clock.h"
#include "door/door_state.h"
#include "door/drop_file.h"
#include "door/hangup.h"
#include "door/input.h"
#include "door/line/caller_line.h"
#include "door/local_screen.h"
#include "door/node_hold.h"
#include "door/output.h"
#include "door/program_info.h"
#include "door/wait_key.h"

namespace door {
namespace {

using enum door::Colour;

// CloseDoor can be entered again from inside itself: the carrier may drop
// during the closing dots, or the time check of a closing line may find
// the time used up. The nested call skips what has been begun, so the door
// still writes its drop file and ends exactly once.
enum class Stage { kRunning, kClosingLines, kFinishing };
Stage stage = Stage::kRunning;
bool carrierWasLost = false;
void (*endStep)() = nullptr;

// A later call on this node has taken it (see node_hold.h): the node's
// hand-off files and the drop file are that call's now, and stay as they are.
bool NodeTakenOver() {
  static const bool taken = [] {
    const bool lost = !NodeIsOurs();
    if (lost) LogLine("Another call has taken this node; its files are left as they are");
    return lost;
  }();
  return taken;
}

// The caller has gone: the end that follows sends nothing more.
void GiveUpTheLine() {
  ClearHangup();          // handled now; the exit's own carrier tests must not come back here
  carrierWasLost = true;  // the closing dots do not wait
  Line().MarkGone();
  SetColour(12, 0);
  Screen().SelectWindow(1);
  Screen().Write("\r\n");
  Screen().Write("Carrier Dropped...\r\n");
  PaintConsole();
}

[[noreturn]] void FinishAndExit() {
  stage = Stage::kFinishing;
  std::string error;
  if (NodeTakenOver()) {
    Line().Close();
    CloseConsole();
    std::exit(kExitFailed);
  }
  bool written = WriteDropFile(&error);
  Line().Close();
  CloseConsole();
  if (!written) {
    // The host would otherwise read back a stale drop file as if all went well.
    LogLine("Drop file not written: " + error);
    std::exit(kExitFailed);
  }
  std::exit(kExitDone);
}

}  // namespace

void WaitOneSecondWatchingCarrier() {
  if (carrierWasLost) return;  // nobody watches the dots; the host waits for the end
  const int start = SecondOfDay();
  while (SecondsSince(start, SecondOfDay()) < 1) {
    if (!CarrierPresent()) CloseDoor(Ending::kCarrierLost);
    std::time_t now = std::time(nullptr);
    WaitReady(MillisecondsUntil(now + 1, 1000), WakeFor::kHangupOnly);
  }
}

bool CarrierWasLost() {
  return carrierWasLost;
}

void ShowClosingLines() {
  const CallerInfo& d = Door();
  if (d.ExitText1.find_last_not_of(' ') != std::string::npos) {
    PrintLine(d.ExitText1, {.colour = kLightGreen});
    PrintLine(d.ExitText2, {.colour = kLightMagenta});
    return;
  }
  PrintLine("Closing Door ", {.colour = kLightGreen, .newLines = 0});
  for (int dot = 0; dot < 3; ++dot) {
    WaitOneSecondWatchingCarrier();
    PrintLine(". ", {.colour = kLightMagenta, .newLines = 0});
  }
  PrintLine("@X0CClick!", {.colour = kLightRed});
  PrintLine("@X0EReturning you to @BOARDNAME@ @X0D. . . @X0FPlease wait @X0D. . .",
            {.colour = kYellow});
}

void SilenceClosingLines() {
  Door().ExitText1 = "@X0D";
}

void HandOffAndCloseDoor() {
  SilenceClosingLines();
  SetEndStep(nullptr);
  CloseDoor();
}

void StopWithError(std::string_view reason, Audience audience) {
  if (audience == Audience::kSysopAndCaller && CarrierPresent()) {
    PrintLine(reason, {.colour = kLightRed});
    FlushCaller();  // before the host's log line, and before the line closes
  } else {
    Screen().Write("\r\n" + std::string(reason) + "\r\n");
    PaintConsole();
  }
  CloseConsole();
  LogLine(reason);
  Line().Close();
  std::exit(kExitFailed);
}

void SetEndStep(void (*step)()) {
  endStep = step;
}

void CloseDoor(Ending ending) {
  if (ending == Ending::kCarrierLost) GiveUpTheLine();
  if (void (*step)() = std::exchange(endStep, nullptr);
      step && stage == Stage::kRunning && !NodeTakenOver())
    step();
  if (stage == Stage::kRunning) {
    stage = Stage::kClosingLines;
    ShowClosingLines();
  }
  if (stage == Stage::kFinishing) std::_Exit(0);  // the outer call is already ending the run
  FlushCaller();  // output is sent in batches; the last one goes before the line
  FinishAndExit();
}

}  // namespace door
