// The menu's idle slice.
#include "common/key_wait.h"

#include <poll.h>

#include <array>

#include "door/console.h"
#include "door/door_state.h"
#include "door/input.h"
#include "door/output.h"
#include "door/serial_port.h"

namespace bbs {
namespace {

constexpr int kSliceMs = 10;

// True when the line or the console has something to read, or queued
// output is waiting to drain.
bool SomethingReady() {
  door::FlushCaller();  // the screen the caller answers must have reached him
  std::array<pollfd, 3> fds{};
  nfds_t count = 0;
  if (door::Console* console = door::TheConsole(); console && console->Descriptor() >= 0)
    fds[count++] = pollfd{console->Descriptor(), POLLIN, 0};
  const door::DoorState& d = door::Door();
  if (!d.IsLocal()) {
    if (door::serial::ReceiveCount(d.PortNumber) > 0) return true;
    if (int line = door::serial::Descriptor(d.PortNumber); line >= 0)
      fds[count++] = pollfd{line, POLLIN, 0};
    // Queued output drains when the line can take it; for stdio the output
    // is another descriptor than the input.
    if (int out = door::serial::OutputDescriptor(d.PortNumber);
        out >= 0 && door::serial::TransmitCount(d.PortNumber) > 0)
      fds[count++] = pollfd{out, POLLOUT, 0};
  }
  return ::poll(fds.data(), count, kSliceMs) > 0;
}

}  // namespace

std::string CheckedKey(void (*carrierCheck)()) {
  const bool ready = SomethingReady();
  carrierCheck();
  return ready ? door::GetKey() : std::string();
}

char WaitForOneOf(std::string_view keys) {
  for (;;) {
    const std::string key = door::GetKey();
    if (key.size() != 1 || key[0] == '\0') continue;
    char c = key[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (keys.find(c) != std::string_view::npos) return c;
  }
}

}  // namespace bbs
