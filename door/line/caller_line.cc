#include "door/line/caller_line.h"

#include <poll.h>

#include <string>

#include "door/child_process.h"
#include "door/hangup.h"
#include "door/line/port_table.h"
#include "door/line/serial_port.h"
#include "door/line/telnet_relay.h"
#include "door/line/utf8_caller.h"

namespace door {
namespace {

static_assert(CallerLine::kBufferSize == serial::kBufferSize);

constexpr int kModemLook = 1000;  // ms between looks at a modem's carrier

Utf8Encoder& Encoder() {
  static Utf8Encoder encoder;
  return encoder;
}

Utf8Decoder& Decoder() {
  static Utf8Decoder decoder;
  return decoder;
}

}  // namespace

std::string CallerLine::NameFor(const LineState& state) {
  if (state.Local) return "";
  serial::SetHandedLine(state.PortNumber, state.HandedLine);
  return serial::LineName(state.PortNumber);
}

LineOpenResult CallerLine::Open(const LineState& state, std::string* shown, std::string* reason) {
  state_ = state;
  if (state.Local) return LineOpenResult::kLocal;
  serial::SetHandedLine(state.PortNumber, state.HandedLine);
  if (state.Ps2Table) serial::UsePs2Table();
  if (state.IrqOption != 0 && state.AddressOption != 0 &&
      serial::SetPortIrqAddress(state.PortNumber, state.AddressOption, state.IrqOption) !=
          serial::kOk) {
    *shown = "Not able to set new IRQ and Address";
    *reason = serial::LastError();
    return LineOpenResult::kBadIrqAddress;
  }
  // The driver's own error numbers are what the sysop is shown.
  const bool sevenBits = state.DataBits == 7;
  int code =
      serial::Open(state.PortNumber, state.BaudRate,
                   sevenBits ? serial::kParityEven : serial::kParityNone, 1, sevenBits ? 7 : 8);
  if (code != serial::kOk) {
    *shown = "Error " + std::to_string(code) + " opening comm port";
    *reason = serial::LastError();
    return LineOpenResult::kPortNotOpened;
  }
  serial::SetCtsFlow(state.PortNumber, true);
  open_ = true;
  gone_ = false;
  port_ = state.PortNumber;
  return LineOpenResult::kOpen;
}

void CallerLine::Close() {
  if (open_ && !gone_) {
    serial::SetCtsFlow(port_, false);
    serial::Close(port_);
  }
  // After a lost carrier the port is still open; restore it all the same.
  serial::CloseAll();
  open_ = false;
}

bool CallerLine::Carrier() {
  WatchHangup();
  if (HangupSignalled()) return false;
  if (IsLocal()) return true;
  return (serial::ModemStatus(port_) & serial::kCarrierDetect) != 0;
}

bool CallerLine::Send(std::string_view bytes) {
  if (IsLocal()) return true;
  std::string encoded;
  if (CallerCharset() == Charset::kUtf8) {
    encoded = Encoder().Encode(bytes);
    bytes = encoded;
  }
  // The whole text goes to the line in one write where it takes it; what
  // it does not take waits, and Send returns once no more than the
  // transmit buffer is left, looking at the line once per wait.
  serial::Send(port_, bytes);
  while (serial::Drain(port_) > kBufferSize) {
    pollfd line{serial::OutputDescriptor(port_), POLLOUT, 0};
    poll(&line, line.fd >= 0 ? 1 : 0, 10);
    if (!Carrier()) return false;
  }
  return true;
}

std::string CallerLine::Receive(int* refused) {
  *refused = 0;
  if (IsLocal()) return "";
  if (CallerCharset() != Charset::kUtf8) return serial::Receive(port_, 1);
  while (serial::ReceiveCount(port_) > 0) {
    std::string byte = serial::Receive(port_, 1);
    if (byte.empty()) break;
    char key = 0;
    switch (Decoder().Feed(static_cast<std::uint8_t>(byte[0]), &key)) {
      case Utf8Decoder::Result::kKey:
        return std::string(1, key);
      case Utf8Decoder::Result::kRefused:
        ++*refused;
        break;
      case Utf8Decoder::Result::kNone:
        break;
    }
  }
  return "";
}

bool CallerLine::HasInput() {
  return !IsLocal() && serial::ReceiveCount(port_) > 0;
}

bool CallerLine::HasBufferedInput() {
  return !IsLocal() && serial::BufferedCount(port_) > 0;
}

void CallerLine::WaitReadable(int ms, bool forInput, std::vector<pollfd> others) {
  if (!IsLocal()) {
    if (forInput && serial::ReceiveCount(port_) > 0) return;
    if (serial::HasModemLines(port_) && (ms < 0 || ms > kModemLook)) ms = kModemLook;
    // Events 0 still reports a hang-up (POLLHUP, POLLERR).
    if (int line = serial::Descriptor(port_); line >= 0)
      others.push_back(pollfd{line, static_cast<short>(forInput ? POLLIN : 0), 0});
    // Queued output drains when the line takes it; for stdio the output is
    // another descriptor than the input.
    if (int out = serial::OutputDescriptor(port_); out >= 0 && serial::TransmitCount(port_) > 0)
      others.push_back(pollfd{out, POLLOUT, 0});
  }
  ::poll(others.data(), others.size(), ms);
}

bool CallerLine::HasQueuedOutput() {
  return !IsLocal() && serial::TransmitCount(port_) > 0;
}

int CallerLine::Descriptor() {
  return IsLocal() ? -1 : serial::Descriptor(port_);
}

bool CallerLine::SpeaksTelnet() {
  return !IsLocal() && serial::SpeaksTelnet(port_);
}

int CallerLine::RunProgram(const std::vector<std::string>& argv, std::string* error) {
  if (SpeaksTelnet()) return RunOverTelnet(argv, Descriptor(), error);
  ChildStreams streams;
  const int line = Descriptor();
  if (line > 1) {  // 0 or 1: the caller is on our own standard input and output
    streams.in = streams.out = line;
    streams.hideFd = line;
  }
  return RunChild(argv, streams, error);
}

void CallerLine::Suspend() {
  if (!IsLocal()) serial::Suspend(port_);
}

void CallerLine::Resume() {
  if (!IsLocal()) serial::Resume(port_);
}

bool CallerLine::Release() {
  serial::LineSettings settings;
  released_ = !IsLocal() && serial::GetSettings(port_, &settings) == serial::kOk;
  if (!released_) return false;
  savedRate_ = settings.rate;
  savedParity_ = settings.parity;
  savedStopBits_ = settings.stopBits;
  savedDataBits_ = settings.dataBits;
  savedAddress_ = settings.address;
  savedIrq_ = settings.irq;
  serial::Close(port_);
  return true;
}

void CallerLine::Reacquire() {
  if (!released_) return;
  released_ = false;
  if (savedAddress_ != 0 && savedIrq_ != 0)
    serial::SetPortIrqAddress(port_, savedAddress_, savedIrq_);
  // Hardware flow control is deliberately left off, as after every reopen.
  serial::Open(port_, savedRate_, savedParity_, savedStopBits_, savedDataBits_);
}

bool IsLocal() {
  return Line().IsLocal();
}

}  // namespace door
