// A lock that is busy is waited for in the kernel (F_OFD_SETLKW), so the
// waiter gets it the moment its holder lets go. The wait is bounded by a
// timer of this thread's own that raises SIGALRM, whose handler is installed
// without SA_RESTART so the blocked fcntl returns EINTR; a hang-up signal
// (installed the same way, see hangup.h) ends it the same way. The timer
// repeats every kRecheck, so a signal that lands between the flag's test
// and the fcntl holds the wait up by one period at most. The previous
// SIGALRM handler is put back afterwards.
#include "door/file_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "door/dos_name.h"
#include "door/hangup.h"

namespace door {
namespace {

using Clock = std::chrono::steady_clock;

// How often a blocked wait wakes to look at the clock and the hang-up flag.
constexpr std::chrono::milliseconds kRecheck{50};

extern "C" void OnWaitTimer(int) {}  // only there to interrupt the fcntl

struct timespec Span(Clock::duration d) {
  auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(d).count();
  if (ns < 1) ns = 1;  // zero would disarm the timer
  return {static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
}

// A timer raising SIGALRM in the calling thread every kRecheck, the first
// time after `first`; SIGALRM's handler and the thread's pending SIGALRM
// are as before once it goes.
class WaitTimer {
 public:
  WaitTimer() {
    struct sigaction action {};
    action.sa_handler = OnWaitTimer;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: the fcntl returns EINTR
    ::sigaction(SIGALRM, &action, &previous_);
    struct sigevent event {};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = SIGALRM;
    event._sigev_un._tid = static_cast<pid_t>(::syscall(SYS_gettid));
    armed_ = ::timer_create(CLOCK_MONOTONIC, &event, &timer_) == 0;
  }
  ~WaitTimer() {
    sigset_t alarm, before;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    ::pthread_sigmask(SIG_BLOCK, &alarm, &before);
    if (armed_) ::timer_delete(timer_);
    // A last tick may still be pending; take it before the old handler
    // (perhaps the default, which would end the program) is back.
    sigset_t pending;
    sigpending(&pending);
    if (sigismember(&pending, SIGALRM)) {
      struct timespec none {};
      ::sigtimedwait(&alarm, nullptr, &none);
    }
    ::sigaction(SIGALRM, &previous_, nullptr);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }
  WaitTimer(const WaitTimer&) = delete;
  WaitTimer& operator=(const WaitTimer&) = delete;

  bool Armed() const { return armed_; }
  void Start(Clock::duration first) {
    struct itimerspec when {};
    when.it_value = Span(std::min<Clock::duration>(first, kRecheck));
    when.it_interval = Span(kRecheck);
    ::timer_settime(timer_, 0, &when, nullptr);
  }

 private:
  struct sigaction previous_ {};
  timer_t timer_{};
  bool armed_ = false;
};

struct flock WholeFile(short type) {
  struct flock range {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = 0;
  range.l_len = 0;  // to the end, however long the file grows
  range.l_pid = 0;  // must be 0 for open-file-description locks
  return range;
}

std::string Busy(const std::string& name) {
  return name + " is in use by another node; try again in a moment";
}

short TypeOf(LockKind kind) {
  return kind == LockKind::kExclusive ? F_WRLCK : F_RDLCK;
}

}  // namespace

FileLock::FileLock(FileLock&& other) noexcept
    : fd_(other.fd_),
      kind_(other.kind_),
      links_(other.links_),
      name_(std::move(other.name_)),
      path_(std::move(other.path_)) {
  other.fd_ = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = other.fd_;
    kind_ = other.kind_;
    links_ = other.links_;
    name_ = std::move(other.name_);
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

void FileLock::Release() {
  if (fd_ >= 0) ::close(fd_);  // closing the description drops its lock
  fd_ = -1;
}

bool FileLock::Acquire(const std::string& dosName, LockKind kind, std::string* error,
                       std::chrono::milliseconds wait, Links links) {
  Release();
  name_ = dosName;
  links_ = links;
  Clock::time_point deadline = Clock::now() + wait;
  for (;;) {
    if (!OpenFile(error)) return false;
    auto left =
        std::max(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()),
                 std::chrono::milliseconds{0});
    if (!WaitFor(kind, left, error)) {
      Release();
      return false;
    }
    if (StillNamed()) return true;
    Release();  // replaced while we waited: lock what the name leads to now
    if (Clock::now() >= deadline) {
      *error = Busy(name_);
      return false;
    }
  }
}

bool FileLock::Change(LockKind kind, std::string* error, std::chrono::milliseconds wait) {
  if (fd_ < 0) {
    *error = "Cannot lock " + name_ + ": not open";
    return false;
  }
  return WaitFor(kind, wait, error);
}

bool FileLock::OpenFile(std::string* error) {
  path_ = ResolveName(name_);
  if (links_ == Links::kRefuse) {
    fd_ = OpenOwnFile(path_, O_RDWR | O_CREAT, error);
    return fd_ >= 0;
  }
  // A file that is there is locked wherever a link of the sysop's leads; a
  // missing one is made here and never through a link (O_EXCL follows
  // none), so that a dangling link makes no file where it points.
  fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);
  if (fd_ < 0 && errno == ENOENT)
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd_ < 0 && errno == EEXIST)
    fd_ = ::open(path_.c_str(), O_RDWR | O_CLOEXEC);  // made meanwhile
  if (fd_ < 0 && (errno == EACCES || errno == EROFS))
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);  // enough for a shared lock
  if (fd_ >= 0) return true;
  *error = "Cannot open " + name_ + " to lock it: " + std::strerror(errno);
  return false;
}

bool FileLock::WaitFor(LockKind kind, std::chrono::milliseconds wait, std::string* error) {
  // The common case, a free lock, costs one fcntl and no timer.
  switch (TryOnce(kind, F_OFD_SETLK, error)) {
    case Try::kGranted:
      kind_ = kind;
      return true;
    case Try::kFailed:
      return false;
    case Try::kBusy:
      break;
  }
  Clock::time_point deadline = Clock::now() + wait;
  WaitTimer timer;
  if (!timer.Armed()) {
    *error = "Cannot lock " + name_ + ": " + std::strerror(errno);
    return false;
  }
  for (;;) {
    if (HangupSignalled()) {
      *error = "Gave up waiting for " + name_ + ": the line was hung up";
      return false;
    }
    Clock::time_point now = Clock::now();
    if (now >= deadline) {
      *error = Busy(name_);
      return false;
    }
    timer.Start(deadline - now);
    switch (TryOnce(kind, F_OFD_SETLKW, error)) {
      case Try::kGranted:
        kind_ = kind;
        return true;
      case Try::kFailed:
        return false;
      case Try::kBusy:
        break;  // interrupted: the timer, a hang-up or another signal
    }
  }
}

FileLock::Try FileLock::TryOnce(LockKind kind, int command, std::string* error) {
  struct flock range = WholeFile(TypeOf(kind));
  if (::fcntl(fd_, command, &range) == 0) return Try::kGranted;
  if (errno == EAGAIN || errno == EACCES || errno == EINTR) return Try::kBusy;
  *error = "Cannot lock " + name_ + ": " + std::strerror(errno);
  return Try::kFailed;
}

bool FileLock::StillNamed() const {
  struct stat locked, named;
  if (::fstat(fd_, &locked) != 0 || ::stat(path_.c_str(), &named) != 0) return false;
  return locked.st_dev == named.st_dev && locked.st_ino == named.st_ino;
}

}  // namespace door
