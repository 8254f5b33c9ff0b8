// Terminal settings of the caller's line: saving what the device had,
// putting it in raw mode with the door's rate and framing, hardware flow
// control, and giving the saved settings back. Rates termios has no name
// for (2000, 14400) need the kernel's arbitrary-rate interface, so the
// Linux variant lives in its own file.
#ifndef BOARDFOLIO_DOOR_LINE_LINE_TERMIOS_H_
#define BOARDFOLIO_DOOR_LINE_LINE_TERMIOS_H_

#include <cstdint>
#include <string>

namespace door::serial {

// The settings a terminal had before the door changed them; opaque so that
// no kernel header leaks into the rest of the kit.
struct SavedTerminal {
  alignas(8) unsigned char bytes[64] = {};
  bool valid = false;
};

struct Framing {
  std::int32_t rate = 0;
  int parity = 0;  // 0 none, 1 odd, 2 even, 3 mark, 4 space
  int stopBits = 1;
  int dataBits = 8;
};

// What a terminal's settings say, as read back from either side of it.
struct TerminalLine {
  std::int32_t rate = 0;
  Framing framing;
  bool hardwareFlow = false;
  bool raw = false;  // no echo, no line editing, no CR/LF mapping, no signals
  bool hangUpOnClose = false;
};

// False when fd is not a terminal.
bool SaveTerminal(int fd, SavedTerminal* saved);
// The settings the door asks for, made from the ones a terminal has: raw,
// with the rate and framing, the receiver on, modem lines left to the
// driver and DTR kept up at close. Pure, so the framing can be checked
// where a pseudo-terminal would not keep it (it forces 8 bits, no parity).
void FrameSettings(SavedTerminal* settings, const Framing& framing);
bool DescribeSettings(const SavedTerminal& settings, TerminalLine* line);
// FrameSettings applied to the terminal. Fills *error on failure.
bool ApplyFraming(int fd, const Framing& framing, std::string* error);
bool SetHardwareFlow(int fd, bool on, std::string* error);
// Puts the saved settings back, except that closing never drops DTR: a
// caller must survive the door ending and the next program opening the line.
bool RestoreTerminal(int fd, const SavedTerminal& saved);
bool ReadTerminal(int fd, TerminalLine* line);

}  // namespace door::serial

#endif  // BOARDFOLIO_DOOR_LINE_LINE_TERMIOS_H_
