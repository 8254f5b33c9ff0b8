// DOOR32.SYS: eleven lines, each read whole. 1 comm type (0 local, 1 serial,
// 2 telnet), 2 comm or socket handle, 3 rate, 4 the host's name, 5 user
// record, 6 real name, 7 alias, 8 security level, 9 minutes left, 10
// emulation (0 ASCII, 1 ANSI, 2 Avatar, 3 RIP, 4 MaxGraphics), 11 node.
//
// The line: a handle of 0 or more is the caller's line itself, inherited
// from the host (a socket that speaks telnet for type 2, a descriptor for
// type 1), reached as port 1. A DOOR_COM1 the sysop sets wins over both the
// type and the handle (ParseDropFile): a host whose type-2 socket has had
// telnet taken off already (Synchronet's pass-through socket) is run with
// DOOR_COM1=fd:N. Hosts that run the door on its standard input and output
// write no handle (-1), and some write type 0 for them: the line is then
// port 1's DOOR_COM1, as for every kind of drop file that says "local".
// Type 0 without DOOR_COM1 is a caller at the console.
#include <optional>

#include "door/drop_file_kinds.h"
#include "door/drop_file_text.h"

namespace door::drop {
namespace {

constexpr int kCommLocal = 0;
constexpr int kCommSerial = 1;
constexpr int kCommTelnet = 2;
constexpr int kMinutesLine = 9;
// A line without a rate of its own (a socket) still opens at a rate.
constexpr std::int32_t kStandInRate = 38400;

int GraphicsFromEmulation(int emulation) {
  switch (emulation) {
    case 0:
      return 0;
    case 2:
      return 2;  // Avatar: shown as such, sent as ANSI
    default:
      return 1;  // ANSI, and the richer RIP and MaxGraphics terminals speak it
  }
}

}  // namespace

void ReadDoor32(const std::string& content, DoorState* state) {
  DropText text(content);
  std::optional<std::string> lines[11];
  for (auto& line : lines) line = text.Line();
  int commType = kCommTelnet;
  int handle = -1;
  SetWhole(&commType, lines[0]);
  SetWhole(&handle, lines[1]);
  std::int32_t rate = 0;
  SetWhole(&rate, lines[2]);
  SetWhole(&state->UserRecord, lines[4]);
  SetText(&state->UserName, lines[5]);
  if (state->UserName.empty()) SetText(&state->UserName, lines[6]);
  SetWhole(&state->SecurityLevel, lines[7]);
  SetWhole(&state->MinutesAllowed, lines[8]);
  int emulation = 1;
  SetWhole(&emulation, lines[9]);
  state->Graphics = GraphicsFromEmulation(emulation);
  SetWhole(&state->Node, lines[10]);

  if (commType == kCommLocal) {
    state->Local = true;
    state->PortNumber = 0;
    state->ConnectRate = rate;
    state->CommPortName = "COM0:";
    return;
  }
  state->PortNumber = 1;
  state->CommPortName = "COM1:";
  state->BaudRate = rate > 1 ? rate : kStandInRate;
  state->ConnectRate = state->BaudRate;
  if (handle >= 0 && commType != kCommLocal) {
    state->HandedLine = (commType == kCommSerial ? "fd:" : "socket:") + std::to_string(handle);
  }
}

// Every byte as read, line ends included, but the minutes left.
std::string WriteDoor32(const std::string& old, const DoorState& state, int minutesLeft) {
  std::string out;
  std::size_t pos = 0;
  int lineNumber = 1;
  while (pos < old.size()) {
    std::size_t end = old.find('\n', pos);
    std::size_t next = end == std::string::npos ? old.size() : end + 1;
    if (lineNumber == kMinutesLine) {
      std::size_t contentEnd = end == std::string::npos ? old.size() : end;
      if (contentEnd > pos && old[contentEnd - 1] == '\r') --contentEnd;
      int left = (minutesLeft > 0 ? minutesLeft : 0) + state.CreditMinutes;
      out += std::to_string(left);
      out.append(old, contentEnd, next - contentEnd);
    } else {
      out.append(old, pos, next - pos);
    }
    pos = next;
    ++lineNumber;
  }
  return out;
}

}  // namespace door::drop
