// The serial driver: up to two open ports, each with an 8192-byte receive
// ring and an 8192-byte transmit buffer drained without blocking. Port n is
// the line named by DOOR_COMn (a tty device, "stdio", "fd:N", "socket:N"
// or "tcp:HOST:PORT"; door/line/line_device.h), else
// /dev/ttyS(n-1). Terminals run raw, with the requested rate and framing;
// the settings found at open are restored at close (and at program end for
// a port left open), and closing never drops DTR. Error codes are those of
// the PC driver.
//
// Carrier: on a device with modem lines, its carrier-detect line; on a
// pseudo-terminal, pipe, socket or standard input and output, present
// until the line hangs up (end of file, EIO, POLLHUP/POLLERR).
#ifndef BOARDFOLIO_DOOR_LINE_SERIAL_PORT_H_
#define BOARDFOLIO_DOOR_LINE_SERIAL_PORT_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace door::serial {

inline constexpr int kOk = 0;
inline constexpr int kBadPort = -1;
inline constexpr int kBadRate = -2;
inline constexpr int kBadParity = -3;
inline constexpr int kBadStopBits = -4;
inline constexpr int kBadDataBits = -5;
inline constexpr int kNotOpen = -7;
inline constexpr int kNoUart = -9;
inline constexpr int kBadIrq = -14;
inline constexpr int kNoSlot = -26;

inline constexpr int kBufferSize = 8192;
// Modem status bits, as in the UART's modem status register.
inline constexpr int kClearToSend = 0x10;
inline constexpr int kDataSetReady = 0x20;
inline constexpr int kRingIndicator = 0x40;
inline constexpr int kCarrierDetect = 0x80;

inline constexpr int kParityNone = 0;
inline constexpr int kParityOdd = 1;
inline constexpr int kParityEven = 2;
inline constexpr int kParityMark = 3;
inline constexpr int kParitySpace = 4;

struct LineSettings {
  std::int32_t rate = 0;
  int parity = kParityNone;
  int stopBits = 1;
  int dataBits = 8;
  int address = 0;
  int irq = 0;
};

// The entry of port 1 to 16 (-1 otherwise; -14 for an IRQ outside 0 to
// 15). Applied at open to a UART that reports different resources.
int SetPortIrqAddress(int port, int address, int irq);
void UsePs2Table();
// Checks in order: port (-1), a free slot (-26), the line can be reached
// and is a terminal, or for stdio/fd:N a pipe or socket (-9), rate (-2),
// parity (-3), stop bits (-4), data bits (-5). Opening an open port opens
// it afresh.
int Open(int port, std::int32_t rate, int parity, int stopBits, int dataBits);
// Sends what is still queued (waiting a few seconds at most), then gives
// the line back as it was found.
int Close(int port);
int SetCtsFlow(int port, bool on);
// Queues text and drains what the line takes now; text that does not fit
// is still queued, never dropped.
int Send(int port, std::string_view text);
std::string Receive(int port, int count);
int ReceiveCount(int port);
// The bytes already in the receive ring, without looking at the line.
int BufferedCount(int port);
// True for a device whose carrier is its carrier-detect line (a real serial
// port): with CLOCAL set its loss wakes no poll, so waits look at it.
bool HasModemLines(int port);
int TransmitCount(int port);
// Hands queued bytes to the line (one write, as many as it takes now) and
// says how many still wait; unlike TransmitCount it does not look for input.
int Drain(int port);
// Bit 7 (kCarrierDetect) while the carrier is present.
int ModemStatus(int port);
// While suspended the driver does not touch the line, and the line's
// descriptors are blocking again, as a child process expects. Suspend sends
// what is queued first.
int Suspend(int port);
int Resume(int port);
// The open line's descriptor to read and wait on, -1 when not open.
int Descriptor(int port);
// The descriptor written to: Descriptor's but for "stdio" (standard output).
int OutputDescriptor(int port);
// True for an open telnet line ("socket:N"): the driver negotiates at open,
// takes the caller's commands out of what it receives and escapes what it
// sends. A program handed such a line needs a relay (door/line/telnet_relay.h).
bool SpeaksTelnet(int port);
int GetSettings(int port, LineSettings* settings);
// Closes every open port, restoring each device (program end; also run at
// exit once a port has been opened).
void CloseAll();
// Why the last failing call failed, naming the bad value.
const std::string& LastError();

}  // namespace door::serial

#endif  // BOARDFOLIO_DOOR_LINE_SERIAL_PORT_H_
