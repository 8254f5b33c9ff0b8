#include "batrun/call_group.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace batrun {
namespace {

pid_t formerForeground = -1;

// A background group that sets the foreground is stopped by SIGTTOU unless
// it blocks the signal meanwhile.
void SetForeground(pid_t group) {
  sigset_t ttou, old;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  ::sigprocmask(SIG_BLOCK, &ttou, &old);
  ::tcsetpgrp(STDIN_FILENO, group);
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
}

void GiveForegroundBack() {
  if (formerForeground > 0 && ::tcgetpgrp(STDIN_FILENO) == ::getpgrp())
    SetForeground(formerForeground);
}

}  // namespace

void LeadCallGroup() {
  const pid_t group = ::getpgrp();
  if (group == ::getpid()) return;
  const bool foreground = ::isatty(STDIN_FILENO) && ::tcgetpgrp(STDIN_FILENO) == group;
  if (::setpgid(0, 0) != 0) return;
  if (!foreground) return;
  SetForeground(::getpid());
  formerForeground = group;
  std::atexit(GiveForegroundBack);
}

}  // namespace batrun
