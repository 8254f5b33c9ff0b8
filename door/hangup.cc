#include "door/hangup.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

namespace door {
namespace {

volatile std::sig_atomic_t hangup = 0;
bool watching = false;
int wake[2] = {-1, -1};  // the handler writes a byte; waits poll the read end

extern "C" void OnHangup(int) {
  hangup = 1;
  if (wake[1] >= 0) {
    const char byte = 1;
    ssize_t ignored = write(wake[1], &byte, 1);
    (void)ignored;
  }
}

}  // namespace

void WatchHangup() {
  if (watching) return;
  watching = true;
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) wake[0] = wake[1] = -1;
  struct sigaction action {};
  action.sa_handler = OnHangup;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a waiting poll() wakes at once
  sigaction(SIGHUP, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

bool HangupSignalled() {
  return hangup != 0;
}

void ClearHangup() {
  hangup = 0;
  char bytes[16];
  while (wake[0] >= 0 && read(wake[0], bytes, sizeof bytes) > 0) {
  }
}

int HangupDescriptor() {
  return wake[0];
}

}  // namespace door
