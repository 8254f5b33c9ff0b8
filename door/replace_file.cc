#include "door/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace door {
namespace {

// The file a write must replace: through a symbolic link to the file it
// names; the path itself when it names nothing yet.
std::string TargetOf(const std::string& path) {
  char real[PATH_MAX];
  if (realpath(path.c_str(), real) != nullptr) return real;
  return path;
}

// ".NAME.<pid>.tmp" beside the target, so that the rename stays on one file
// system and no wildcard the door looks for matches it.
std::string TempNameFor(const std::string& target) {
  std::size_t slash = target.rfind('/');
  std::size_t baseStart = slash == std::string::npos ? 0 : slash + 1;
  return target.substr(0, baseStart) + "." + target.substr(baseStart) + "." +
         std::to_string(::getpid()) + ".tmp";
}

constexpr char kLinkReason[] = "it is a symbolic link";

bool Fail(const std::string& path, int savedErrno, std::string* error) {
  *error = "Cannot write " + path + ": " + std::strerror(savedErrno);
  return false;
}

bool IsLink(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool FailLink(const std::string& path, std::string* error) {
  *error = "Cannot write " + path + ": " + kLinkReason;
  return false;
}

}  // namespace

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool FileHolds(const std::string& path, std::string_view bytes) {
  // O_NONBLOCK: a FIFO in the file's place answers at once instead of
  // waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<std::size_t>(st.st_size) == bytes.size();
  if (same) {
    std::string held(bytes.size() + 1, '\0');  // one more: a file grown since reads longer
    std::size_t done = 0;
    while (done < held.size()) {
      ssize_t n = ::read(fd, held.data() + done, held.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    same = std::string_view(held.data(), done) == bytes;
  }
  ::close(fd);
  return same;
}

int OpenOwnFile(const std::string& path, int flags, std::string* error) {
  const int fd = ::open(path.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd >= 0) return fd;
  const int saved = errno;
  if (saved == ELOOP && IsLink(path)) {
    FailLink(path, error);
  } else {
    Fail(path, saved, error);
  }
  return -1;
}

FileReplacement::~FileReplacement() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(temp_.c_str());
  }
}

bool FileReplacement::Open(const std::string& path, std::string* error, Keep keep, Links links) {
  path_ = path;
  keep_ = keep;
  // A link put in the file's place afterwards is replaced by the rename
  // itself, never followed.
  if (links == Links::kRefuse && IsLink(path)) return FailLink(path, error);
  target_ = links == Links::kFollow ? TargetOf(path) : path;
  temp_ = TempNameFor(target_);
  constexpr int kCreate = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  fd_ = ::open(temp_.c_str(), kCreate, 0666);
  if (fd_ < 0 && errno == EEXIST) {  // left by a run of the same id that died mid-write
    ::unlink(temp_.c_str());
    fd_ = ::open(temp_.c_str(), kCreate, 0666);
  }
  if (fd_ < 0) return Fail(path, errno, error);
  struct stat old;
  if (::lstat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode))
    ::fchmod(fd_, old.st_mode & 07777);
  return true;
}

bool FileReplacement::Write(std::string_view bytes, std::string* error) {
  if (fd_ < 0) return Fail(path_, EBADF, error);
  return WriteAll(fd_, bytes) || GiveUp(errno, error);
}

bool FileReplacement::Commit(std::string* error) {
  if (fd_ < 0) return Fail(path_, EBADF, error);
  if (keep_ == Keep::kDisk && ::fsync(fd_) != 0) return GiveUp(errno, error);
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  if (closed && ::rename(temp_.c_str(), target_.c_str()) == 0) return true;
  const int saved = errno;
  ::unlink(temp_.c_str());
  return Fail(path_, saved, error);
}

// The temporary file goes; the old file stays as it was.
bool FileReplacement::GiveUp(int savedErrno, std::string* error) {
  ::close(fd_);
  fd_ = -1;
  ::unlink(temp_.c_str());
  return Fail(path_, savedErrno, error);
}

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* error, Keep keep,
                 Links links) {
  FileReplacement file;
  return file.Open(path, error, keep, links) && file.Write(bytes, error) && file.Commit(error);
}

}  // namespace door
