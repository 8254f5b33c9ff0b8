// The serial driver: up to two open ports, each with an 8192-byte receive
// ring and an 8192-byte transmit buffer drained without blocking. Port n is
// the line named by DOOR_COMn (a tty device, "stdio" or "fd:N"), else
// /dev/ttyS(n-1). Terminals run raw, with the requested rate and framing;
// the settings found at open are restored at close, and closing never drops
// DTR. Error codes are those of the PC driver.
#ifndef BOARDFOLIO_DOOR_SERIAL_PORT_H_
#define BOARDFOLIO_DOOR_SERIAL_PORT_H_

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
inline constexpr int kCarrierDetect = 0x80;  // modem status bit

inline constexpr int kParityNone = 0;
inline constexpr int kParityEven = 2;

struct LineSettings {
  std::int32_t rate = 0;
  int parity = kParityNone;
  int stopBits = 1;
  int dataBits = 8;
  int address = 0;
  int irq = 0;
};

int SetPortIrqAddress(int port, int address, int irq);
void UsePs2Table();
int Open(int port, std::int32_t rate, int parity, int stopBits, int dataBits);
int Close(int port);
int SetCtsFlow(int port, bool on);
// Queues text (the caller waits for room first) and drains what it can.
int Send(int port, std::string_view text);
std::string Receive(int port, int count);
int ReceiveCount(int port);
int TransmitCount(int port);
// Bit 7 (kCarrierDetect) while the carrier is present.
int ModemStatus(int port);
int Suspend(int port);
int Resume(int port);
// The open line's descriptor (to wait on), -1 when not open.
int Descriptor(int port);
int GetSettings(int port, LineSettings* settings);
// Closes every open port, restoring each device (program end).
void CloseAll();

}  // namespace door::serial

#endif  // BOARDFOLIO_DOOR_SERIAL_PORT_H_
