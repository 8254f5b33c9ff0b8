// What the drop file and the command line say about the caller's line:
// the state the caller's line (door/line/caller_line.h) is opened from and
// keeps.
#ifndef BOARDFOLIO_DOOR_LINE_LINE_STATE_H_
#define BOARDFOLIO_DOOR_LINE_LINE_STATE_H_

#include <cstdint>
#include <string>

namespace door {

struct LineState {
  // The caller sits at the console: the drop file or the LOCAL word said
  // so (and a lost carrier, for the drop file written back). Ask the line,
  // door::IsLocal(), whether anything goes to the caller now.
  bool Local = false;
  std::int32_t BaudRate = 0;
  std::int32_t ConnectRate = 0;
  std::string CommPortName{};  // "COM1:"
  int PortNumber = 0;          // 1 to 16; 0 local
  // The line the drop file hands over itself ("socket:N" or "fd:N" from a
  // DOOR32.SYS handle), used in place of DOOR_COMn; empty for the others.
  std::string HandedLine{};
  int DataBits = 0;  // 8, or 7 with even parity

  // From the command line.
  std::int32_t LockedRate = 0;  // the rate the port is opened at, 0 for the drop file's
  int IrqOption = 0;            // IRQ=n, 0 when absent
  int AddressOption = 0;        // ADDR=&Hhhh, 0 when absent
  bool Ps2Table = false;        // the PS2 word: the PS/2 port addresses
};

}  // namespace door

#endif  // BOARDFOLIO_DOOR_LINE_LINE_STATE_H_
