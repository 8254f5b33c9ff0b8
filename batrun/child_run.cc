// fork, exec, wait; the only place batrun starts processes.
#include "batrun/child_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace batrun {
namespace {

volatile sig_atomic_t childPid = 0;

void Forward(int signal) {
  if (childPid > 0) ::kill(childPid, signal);
}

}  // namespace

void InstallSignalForwarding() {
  struct sigaction action {};
  action.sa_handler = Forward;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGHUP, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);
}

int RunChild(const std::vector<std::string>& argv, std::string* error) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::fflush(nullptr);
  int report[2];  // carries exec's errno back; closed on a successful exec
  if (::pipe2(report, O_CLOEXEC) != 0) {
    *error = std::string("Cannot start ") + argv[0] + ": " + std::strerror(errno);
    return -1;
  }
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(report[0]);
    ::execv(args[0], args.data());
    int e = errno;
    ssize_t ignored = ::write(report[1], &e, sizeof(e));
    (void)ignored;
    ::_exit(127);
  }
  ::close(report[1]);
  if (pid < 0) {
    ::close(report[0]);
    *error = std::string("Cannot start ") + argv[0] + ": " + std::strerror(errno);
    return -1;
  }
  childPid = pid;
  int execErrno = 0;
  ssize_t got;
  do got = ::read(report[0], &execErrno, sizeof(execErrno));
  while (got < 0 && errno == EINTR);
  ::close(report[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  childPid = 0;
  if (got == sizeof(execErrno)) {
    *error = std::string("Cannot start ") + argv[0] + ": " + std::strerror(execErrno);
    return -1;
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}

}  // namespace batrun
