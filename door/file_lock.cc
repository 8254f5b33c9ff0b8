// The lock is polled with F_OFD_SETLK and short sleeps rather than waited
// for with F_OFD_SETLKW: the wait stays bounded and a hang-up ends it.
#include "door/file_lock.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

#include "door/dos_name.h"
#include "door/hangup.h"

namespace door {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kFirstPause{2};
constexpr std::chrono::milliseconds kLongestPause{40};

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
      name_(std::move(other.name_)),
      path_(std::move(other.path_)) {
  other.fd_ = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    Release();
    fd_ = other.fd_;
    kind_ = other.kind_;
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
                       std::chrono::milliseconds wait) {
  Release();
  name_ = dosName;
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
  fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd_ < 0 && (errno == EACCES || errno == EROFS))
    fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);  // enough for a shared lock
  if (fd_ >= 0) return true;
  *error = "Cannot open " + name_ + " to lock it: " + std::strerror(errno);
  return false;
}

bool FileLock::WaitFor(LockKind kind, std::chrono::milliseconds wait, std::string* error) {
  Clock::time_point deadline = Clock::now() + wait;
  std::chrono::milliseconds pause = kFirstPause;
  for (;;) {
    switch (TryOnce(kind, error)) {
      case Try::kGranted:
        kind_ = kind;
        return true;
      case Try::kFailed:
        return false;
      case Try::kBusy:
        break;
    }
    if (HangupSignalled()) {
      *error = "Gave up waiting for " + name_ + ": the line was hung up";
      return false;
    }
    Clock::time_point now = Clock::now();
    if (now >= deadline) {
      *error = Busy(name_);
      return false;
    }
    std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
    pause = std::min(pause * 2, kLongestPause);
  }
}

FileLock::Try FileLock::TryOnce(LockKind kind, std::string* error) {
  struct flock range = WholeFile(TypeOf(kind));
  if (::fcntl(fd_, F_OFD_SETLK, &range) == 0) return Try::kGranted;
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
