// fork, exec, wait; the only place batrun starts processes.
#include "batrun/child_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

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

// After the hang-up: the child gets a moment to end on its own (the door
// writes its drop file back), then it is killed.
void WaitAfterHangup(pid_t pid, int* status) {
  for (int waited = 0; waited < kGraceMs; waited += kGraceStepMs) {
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

void BeginChain() {
  if (std::getenv(kChain) != nullptr) return;
  chainOwner = true;
  ::setenv(kChain, "first", 1);
}

void ProgramRan() {
  if (chainOwner) ::setenv(kChain, "next", 1);
}

int RunChild(const std::vector<std::string>& argv, std::string* error) {
  error->clear();
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::fflush(nullptr);
  // The signals wait while the child starts, so that one arriving now is
  // passed on to it rather than lost between the test and the fork.
  const sigset_t signals = HangupSignals();
  sigset_t old;
  ::sigprocmask(SIG_BLOCK, &signals, &old);
  if (hangupSignal != 0) {
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
    return 128 + hangupSignal;
  }
  int report[2];  // carries exec's errno back; closed on a successful exec
  if (::pipe2(report, O_CLOEXEC) != 0) {
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
    *error = std::string("Cannot start ") + argv[0] + ": " + std::strerror(errno);
    return -1;
  }
  pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGHUP, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
    ::close(report[0]);
    ::execv(args[0], args.data());
    int e = errno;
    ssize_t ignored = ::write(report[1], &e, sizeof(e));
    (void)ignored;
    ::_exit(127);
  }
  ::close(report[1]);
  if (pid > 0) childPid = pid;
  ::sigprocmask(SIG_SETMASK, &old, nullptr);
  if (pid < 0) {
    ::close(report[0]);
    *error = std::string("Cannot start ") + argv[0] + ": " + std::strerror(errno);
    return -1;
  }
  int execErrno = 0;
  ssize_t got;
  do got = ::read(report[0], &execErrno, sizeof(execErrno));
  while (got < 0 && errno == EINTR);
  ::close(report[0]);
  int status = 0;
  Wait(pid, &status);
  childPid = 0;
  if (got == sizeof(execErrno)) {
    *error = std::string("Cannot start ") + argv[0] + ": " + std::strerror(execErrno);
    return -1;
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

}  // namespace batrun
