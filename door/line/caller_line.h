// The caller's line: one object that OpenDoor opens from what the drop file
// and the command line say (LineState), and that every kit operation
// asks. It owns the descriptor and its kind, the carrier test, the receive
// ring, the transmit buffer and the charset translation; the serial
// driver, the port table, the line devices, telnet, UTF-8 and the relay in
// this folder are its private parts (linerelay uses the same code to find
// the line after the door has ended).
//
// A line that was never opened is local: the caller sits at the console.
// A line whose carrier was lost counts as local from then on, as nothing
// more goes to it.
#ifndef BOARDFOLIO_DOOR_LINE_CALLER_LINE_H_
#define BOARDFOLIO_DOOR_LINE_CALLER_LINE_H_

#include <poll.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "door/line/line_state.h"

namespace door {

enum class LineOpenResult {
  kOpen,
  kLocal,          // nothing to open
  kBadIrqAddress,  // the IRQ= / ADDR= pair was refused
  kPortNotOpened,  // the line could not be opened or set
};

class CallerLine {
 public:
  // The transmit buffer and receive ring hold this many bytes each.
  static constexpr int kBufferSize = 8192;

  // The name of the line a state reaches: the handed-over line, else
  // DOOR_COMn, else /dev/ttyS(n-1); "" for a local caller.
  static std::string NameFor(const LineState& state);

  // Opens the line and keeps the state; kLocal for a local caller, whose
  // state is kept all the same. For kPortNotOpened
  // *shown is the message for the sysop's screen ("Error -9 opening comm
  // port") and *reason says why, naming the line.
  LineOpenResult Open(const LineState& state, std::string* shown, std::string* reason);
  // The rates, port and options the line was opened with.
  LineState& State() { return state_; }
  const LineState& State() const { return state_; }
  // Sends what is still queued and gives the line back as it was found
  // (hardware flow control off first, unless the carrier has gone).
  void Close();

  bool IsLocal() const { return !open_ || gone_; }
  // False once a hang-up signal has come or the line has lost its carrier;
  // always true in local mode but for the signal.
  bool Carrier();
  // The carrier is gone: nothing more is sent or read (the line stays
  // open until Close gives it back), and the state says local.
  void MarkGone() {
    gone_ = true;
    state_.Local = true;
  }

  // Hands bytes to the line in the caller's charset, as many in one write
  // as the line takes, and returns once no more than the transmit buffer
  // is left queued. False when the carrier went while waiting.
  bool Send(std::string_view bytes);
  // One key as code page 437, "" while none is whole. *refused counts the
  // characters that have no code-page-437 form (the caller hears a bell).
  std::string Receive(int* refused);
  // True when bytes wait in the receive ring or on the line.
  bool HasInput();
  // True when bytes wait in the receive ring, without looking at the line.
  bool HasBufferedInput();
  // True while sent bytes wait in the transmit buffer for the line.
  bool HasQueuedOutput();

  // Waits up to `ms` (-1: no limit) for one of `others`, for the caller's
  // input when `forInput` (at once when some is buffered), for queued
  // output to drain, or for a hang-up. A modem's carrier wakes no poll, so
  // on a serial device the wait is at most a second.
  void WaitReadable(int ms, bool forInput, std::vector<pollfd> others);

  // The descriptor a child reads the caller from, -1 when local.
  int Descriptor();
  // True for a telnet line: a child needs the relay (RunOverTelnet).
  bool SpeaksTelnet();
  // Runs argv (door::RunChild) with the caller's line as its standard input
  // and output: through the relay on a telnet line, on the line's own
  // descriptor otherwise, on ours when the caller is there or local. Its
  // exit status, or -1 with a message. Whoever asks suspends the line
  // around it (door::RunOnLine).
  int RunProgram(const std::vector<std::string>& argv, std::string* error);
  // While suspended the line is left to a child: its descriptors block and
  // nothing is read or sent. Suspend sends what is queued first.
  void Suspend();
  void Resume();
  // Closes the line for a command that may use the port itself, and opens
  // it again as it was (without hardware flow control).
  bool Release();
  void Reacquire();

 private:
  LineState state_;
  bool open_ = false;
  bool gone_ = false;
  int port_ = 0;
  bool released_ = false;
  int savedRate_ = 0, savedParity_ = 0, savedStopBits_ = 1, savedDataBits_ = 8;
  int savedAddress_ = 0, savedIrq_ = 0;
};

// The caller's line of the current session (door/session.h).
CallerLine& Line();
// Line().IsLocal().
bool IsLocal();

}  // namespace door

#endif  // BOARDFOLIO_DOOR_LINE_CALLER_LINE_H_
