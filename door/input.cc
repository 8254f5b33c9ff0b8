// Key polling from both keyboards, the carrier test, the idle wait and the
// lost-carrier exit. Line input is in line_input.cc.
#include "door/input.h"

#include <algorithm>

#include "door/close_door.h"
#include "door/console.h"
#include "door/door_state.h"
#include "door/hangup.h"
#include "door/local_screen.h"
#include "door/output.h"
#include "door/line/serial_port.h"
#include "door/line/utf8_caller.h"
#include "door/wait_key.h"

namespace door {
namespace {

constexpr int kLongestIdle = 10;  // ms

std::string Merge(std::string caller, std::string console) {
  return console.empty() ? caller : console;
}

}  // namespace

int PeekKey() {
  WatchHangup();
  if (HangupSignalled()) return 0;
  if (IsLocal()) return 1;
  return (serial::ModemStatus(Door().PortNumber) & serial::kCarrierDetect) ? 1 : 0;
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
    if (HangupSignalled()) CarrierLost();
    return "";
  }
  int port = Door().PortNumber;
  if (!CarrierPresent()) CarrierLost();
  if (serial::ReceiveCount(port) <= 0) return "";
  if (!CarrierPresent()) CarrierLost();
  return ReceiveCallerKey(port);
}

std::string GetKey() {
  FlushCaller();
  std::string key = Merge(PollCallerByte(), PollConsoleKey());
  Door().InputText = key;
  return key;
}

void IdleWait(int ms) {
  WaitReady(std::clamp(ms, 0, kLongestIdle));
}

void CarrierLost() {
  ClearHangup();  // handled now; the exit's own carrier tests must not come back here
  NoteCarrierLost();
  DoorState& d = Door();
  d.BaudRate = 1;  // nothing more goes to the line
  SetColour(12, 0);
  Screen().SelectWindow(1);
  Screen().Write("\r\n");
  Screen().Write("Carrier Dropped...\r\n");
  PaintConsole();
  CloseDoor();
}

}  // namespace door
