/*
 * Starts child programs and waits for them. RunChild wraps StartChild and WaitForChild in guards
 * that make the streams blocking and keep the interrupt keys from ending the door. ShellCommand
 * and RunOnLine prepare the surroundings of a run: pending output goes to the caller first, the
 * line and the console are let go, and the line comes back before the console. After the line has
 * been in other hands, the caller's colour counts as unknown.
 */
#include "door/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "door/console.h"
#include "door/door_state.h"
#include "door/dos_name.h"
#include "door/line/caller_line.h"
#include "door/local_screen.h"
#include "door/output.h"
#include "door/program_info.h"
#include "door/screen_save.h"
#include "door/text.h"

extern char** environ;

namespace door {
namespace {

bool IsCommandCom(const std::string& command) {
  return SameIgnoringCase(TrimText(command), "Command.Com");
}

// The line is opened non-blocking; a child such as a file-transfer program
// expects ordinary blocking reads. The flag lives on the shared open file,
// so it is cleared for the child's run and put back afterwards.
class BlockingWhileChildRuns {
 public:
  explicit BlockingWhileChildRuns(int fd) : fd_(fd), flags_(fcntl(fd, F_GETFL)) {
    // Negative flags mean that fcntl failed, and a descriptor that already blocks needs no change;
    // the destructor tests the same flags and leaves both alone too.
    if (flags_ >= 0 && (flags_ & O_NONBLOCK)) fcntl(fd_, F_SETFL, flags_ & ~O_NONBLOCK);
  }
  ~BlockingWhileChildRuns() {
    if (flags_ >= 0 && (flags_ & O_NONBLOCK)) fcntl(fd_, F_SETFL, flags_);
  }

 private:
  int fd_;
  int flags_;
};

// The door shares the terminal's process group with the child: Ctrl-C or
// Ctrl-\ typed to the child must not end the door.
class IgnoreInterruptsWhileChildRuns {
 public:
  IgnoreInterruptsWhileChildRuns() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGINT, &ignore, &oldInt_);
    sigaction(SIGQUIT, &ignore, &oldQuit_);
  }
  ~IgnoreInterruptsWhileChildRuns() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGQUIT, &oldQuit_, nullptr);
  }

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldQuit_ {};
};

void RemoveScreenSave() {
  std::remove(ResolveName(kScreenSaveName).c_str());
}

}  // namespace

std::vector<std::string> CommandArgv(const std::string& command) {
  if (IsCommandCom(command)) {
    const char* shell = std::getenv("SHELL");
    return {shell != nullptr && *shell != '\0' ? shell : "/bin/sh"};
  }
  return {"/bin/sh", "-c", command};
}

pid_t StartChild(const std::vector<std::string>& argv, const ChildStreams& streams,
                 const ChildStart& how, std::string* error) {
  if (argv.empty()) {
    *error = "Cannot start an empty command";
    return -1;
  }
  std::vector<char*> args;
  // The pointers are borrowed from argv, which must stay unchanged until the spawn call returns.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (streams.in != 0) posix_spawn_file_actions_adddup2(&actions, streams.in, 0);
  if (streams.out != 1) posix_spawn_file_actions_adddup2(&actions, streams.out, 1);
  // Closed after the copies above are made, so the line can be the child's 0 and 1 and still be
  // hidden under its own number.
  if (streams.hideFd > 2) posix_spawn_file_actions_addclose(&actions, streams.hideFd);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all;
  sigfillset(&all);
  // An ignored signal stays ignored in a started program, so without this reset the child would
  // also ignore Ctrl-C while the door does.
  posix_spawnattr_setsigdefault(&attributes, how.defaults ? how.defaults : &all);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, how.mask ? how.mask : &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  pid_t pid = 0;
  // Both calls return the error number itself, so the message is built from that value and not
  // from errno.
  int failed = how.searchPath
                   ? posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ)
                   : posix_spawn(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    *error = "Cannot start " + argv[0] + ": " + std::strerror(failed);
    return -1;
  }
  return pid;
}

int WaitForChild(pid_t pid) {
  int status = 0;
  // A signal handled by the door can interrupt the wait while the child still runs, so EINTR only
  // repeats it.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Without WUNTRACED only ended children are reported, so what is not an exit is a signal:
  // SIGTERM, 15, gives 143.
  return 128 + WTERMSIG(status);
}

int RunChild(const std::vector<std::string>& argv, const ChildStreams& streams,
             std::string* error) {
  // When both streams share one open file, the second guard finds O_NONBLOCK already cleared and
  // does nothing; the first, destroyed last, puts it back.
  BlockingWhileChildRuns inBlocking(streams.in);
  BlockingWhileChildRuns outBlocking(streams.out);
  IgnoreInterruptsWhileChildRuns noInterrupts;
  pid_t pid = StartChild(argv, streams, ChildStart{}, error);
  return pid < 0 ? -1 : WaitForChild(pid);
}

void ShellCommand(const std::string& command) {
  std::string error;
  SaveScreen(kScreenSaveName, &error);
  FlushCaller();
  const bool released = Line().Release();  // the command may use the port itself
  Console* console = TheConsole();
  if (console != nullptr) console->Suspend();
  RunChild(CommandArgv(command), ChildStreams{}, &error);
  if (released) {
    Line().Reacquire();
    ForgetCallerColour();
  }
  // The saved screen is loaded before the console resumes, because Resume is handed Screen().
  LoadScreen(kScreenSaveName, &error);
  RemoveScreenSave();
  if (console != nullptr) console->Resume(Screen());
}

int RunOnLine(const std::vector<std::string>& argv) {
  CallerLine& line = Line();
  Console* console = TheConsole();
  FlushCaller();  // what the caller was shown goes before the child's bytes
  if (console != nullptr) console->Suspend();
  line.Suspend();
  std::string error;
  int status = line.RunProgram(argv, &error);
  // Only a failed start is logged; a child's own failure status just goes back to the caller of
  // this function. The line and the console resume either way.
  if (status < 0) LogLine(error);
  line.Resume();
  ForgetCallerColour();  // the child may have left the caller's terminal in any colour
  if (console != nullptr) console->Resume(Screen());
  return status;
}

}  // namespace door
