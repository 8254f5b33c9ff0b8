#include "door/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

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

void PieceWriter::Flush(bool all) {
  if (text_.empty() || (!all && text_.size() < kPiece)) return;
  Write({});
}

void PieceWriter::Write(std::string_view bytes) {
  for (std::string_view piece : {std::string_view(text_), bytes})
    if (failure_ == 0 && !WriteAll(fd_, piece)) failure_ = errno != 0 ? errno : EIO;
  text_.clear();
}

bool ReplaceFileBy(const std::string& path, const std::function<void(PieceWriter&)>& make,
                   std::string* error, Keep keep, Links links) {
  // A link put in the file's place afterwards is replaced by the rename
  // itself, never followed.
  if (links == Links::kRefuse && IsLink(path)) return FailLink(path, error);
  const std::string target = links == Links::kFollow ? TargetOf(path) : path;
  const std::string temp = TempNameFor(target);
  ::unlink(temp.c_str());  // left by a run of the same id that died mid-write
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return Fail(path, errno, error);
  struct stat old;
  if (::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
  PieceWriter out(fd);
  make(out);
  out.Flush(true);
  bool written = out.Failure() == 0 && (keep == Keep::kCall || ::fsync(fd) == 0);
  int saved = out.Failure() != 0 ? out.Failure() : errno;
  if (::close(fd) != 0 && written) {
    written = false;
    saved = errno;
  }
  if (written && ::rename(temp.c_str(), target.c_str()) == 0) return true;
  if (written) saved = errno;
  ::unlink(temp.c_str());
  return Fail(path, saved, error);
}

bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* error, Keep keep,
                 Links links) {
  return ReplaceFileBy(
      path, [bytes](PieceWriter& out) { out.Write(bytes); }, error, keep, links);
}

}  // namespace door
