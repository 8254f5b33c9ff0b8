// The table of the 16 logical ports: each port's I/O address and IRQ (kept
// for the sysop's IRQ= / ADDR= options and applied only to a UART that
// reports its own), and the name of the line each port reaches.
#ifndef BOARDFOLIO_DOOR_LINE_PORT_TABLE_H_
#define BOARDFOLIO_DOOR_LINE_PORT_TABLE_H_

#include <string>

namespace door::serial {

inline constexpr int kPortCount = 16;

struct PortEntry {
  int address = 0;
  int irq = 0;
  bool chosenBySysop = false;  // set through SetPortIrqAddress
};

// The entry of port 1 to 16. The first use fills the defaults; ports 1 to
// 4 take, at their own first use, the address the kernel reports for their
// device, where it reports one (the PC's BIOS port list).
PortEntry& TableEntry(int port);
// Back to the defaults, as at the driver's first use.
void ResetPortTable();
// Ports 3 to 8 at the PS/2 addresses, IRQ 3 for ports 2 to 16.
void LoadPs2Table();

// The line handed over for the port (SetHandedLine), else DOOR_COMn when
// set, else /dev/ttyS(n-1).
std::string LineName(int port);
// A line the host named itself for this port, such as "socket:5" from a
// drop file's handle; "" forgets it.
void SetHandedLine(int port, const std::string& name);

}  // namespace door::serial

#endif  // BOARDFOLIO_DOOR_LINE_PORT_TABLE_H_
