#include "door/hangup.h"

#include <csignal>

namespace door {
namespace {

volatile std::sig_atomic_t hangup = 0;
bool watching = false;

extern "C" void OnHangup(int) {
  hangup = 1;
}

}  // namespace

void WatchHangup() {
  if (watching) return;
  watching = true;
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
}

}  // namespace door
