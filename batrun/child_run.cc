// Start (through the kit's StartChild), wait and pass signals on; the only
// place batrun starts processes.
#include "batrun/child_run.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "door/child_process.h"

namespace batrun {
namespace {

constexpr char kChain[] = "BFOLIO_CHAIN";
// How long a child may take to end after the hang-up was passed on.
constexpr int kGraceMs = 1500;
constexpr int kGraceStepMs = 10;

volatile sig_atomic_t childPid = 0;
volatile sig_atomic_t hangupSignal = 0;
bool chainOwner = false;

void Forward(int signal) {
  hangupSignal = signal;
  if (childPid > 0) ::kill(childPid, signal);
}

sigset_t HangupSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGHUP);
  sigaddset(&set, SIGTERM);
  return set;
}

long MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

// After the hang-up: the child gets a moment to end on its own (the door
// writes its drop file back), then it is killed. The moment is measured on
// the clock, not in steps: on a busy machine each step's sleep runs long.
void WaitAfterHangup(pid_t pid, int* status) {
  const long end = MonotonicMs() + kGraceMs;
  while (MonotonicMs() < end) {
    pid_t done = ::waitpid(pid, status, WNOHANG);
    if (done == pid || (done < 0 && errno != EINTR)) return;
    timespec step{0, kGraceStepMs * 1000000L};
    ::nanosleep(&step, nullptr);
  }
  ::kill(pid, SIGKILL);
  while (::waitpid(pid, status, 0) < 0 && errno == EINTR) {
  }
}

void Wait(pid_t pid, int* status) {
  for (;;) {
    if (hangupSignal != 0) return WaitAfterHangup(pid, status);
    if (::waitpid(pid, status, 0) == pid) return;
    if (errno != EINTR) return;
  }
}

}  // namespace

void InstallSignalForwarding() {
  struct sigaction action {};
  action.sa_handler = Forward;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: the wait for the child notices the signal
  ::sigaction(SIGHUP, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
}

bool HangupSeen() {
  return hangupSignal != 0;
}

bool BeginChain() {
  if (std::getenv(kChain) != nullptr) return false;
  chainOwner = true;
  ::setenv(kChain, "first", 1);
  return true;
}

void ProgramRan() {
  if (chainOwner) ::setenv(kChain, "next", 1);
}

int RunForwardingSignals(const std::vector<std::string>& argv, std::string* error) {
  error->clear();
  std::fflush(nullptr);
  // The signals wait while the child starts, so that one arriving now is
  // passed on to it rather than lost between the test and the start.
  const sigset_t signals = HangupSignals();
  sigset_t old;
  ::sigprocmask(SIG_BLOCK, &signals, &old);
  if (hangupSignal != 0) {
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
    return 128 + hangupSignal;
  }
  // The child takes the hang-up and termination signals at their defaults
  // and batrun's mask from before the block; argv[0] is a path already.
  door::ChildStart how{.searchPath = false, .defaults = &signals, .mask = &old};
  pid_t pid = door::StartChild(argv, door::ChildStreams{}, how, error);
  if (pid > 0) childPid = pid;
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
  if (pid < 0) return -1;
  int status = 0;
  Wait(pid, &status);
  childPid = 0;
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

}  // namespace batrun
