// Key polling from both keyboards, the carrier test, the idle wait and the
// lost-carrier exit. Line input is in line_input.cc.
#include "door/input.h"

#include <poll.h>

#include <algorithm>
#include <array>

#include "door/console.h"
#include "door/door_state.h"
#include "door/hangup.h"
#include "door/local_screen.h"
#include "door/output.h"
#include "door/serial_port.h"
#include "door/session.h"
#include "door/utf8_caller.h"

namespace door {
namespace {

constexpr int kLongestIdle = 10;  // ms; a key still arrives well within 20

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
  if (key.empty()) {
    IdleWait(kLongestIdle);
    key = Merge(PollCallerByte(), PollConsoleKey());
  }
  Door().InputText = key;
  return key;
}

void IdleWait(int ms) {
  WatchHangup();
  FlushCaller();
  if (HangupSignalled()) CarrierLost();
  std::array<pollfd, 3> fds{};
  nfds_t count = 0;
  if (Console* console = TheConsole(); console && console->Descriptor() >= 0) {
    fds[count++] = pollfd{console->Descriptor(), POLLIN, 0};
  }
  if (!IsLocal()) {
    int port = Door().PortNumber;
    if (serial::ReceiveCount(port) > 0) return;
    int line = serial::Descriptor(port);
    if (line >= 0) fds[count++] = pollfd{line, POLLIN, 0};
    // Keep draining: for stdio the output is another descriptor than the input.
    int out = serial::OutputDescriptor(port);
    if (serial::TransmitCount(port) > 0 && out >= 0) {
      if (out == line) {
        fds[count - 1].events |= POLLOUT;
      } else {
        fds[count++] = pollfd{out, POLLOUT, 0};
      }
    }
  }
  poll(fds.data(), count, std::clamp(ms, 0, kLongestIdle));
  if (HangupSignalled()) CarrierLost();
}

void CarrierLost() {
  ClearHangup();  // handled now; the exit's own carrier tests must not come back here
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
