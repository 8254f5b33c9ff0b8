// POSIX calls behind the DOS-name resolver.
#include "main/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "door/dos_name.h"
#include "door/replace_file.h"

namespace bfmain {
namespace {

// Sets the message and hands back the kind, so that a caller can fail in a single return
// statement.
Failure Fail(Failure kind, const std::string& what, std::string* error) {
  *error = what;
  return kind;
}

// Reads errno, so it must come straight after the failed call, before another one can change it.
Failure FailErrno(const std::string& what, std::string* error) {
  Failure kind = errno == ENOENT ? Failure::kFileNotFound : Failure::kOther;
  return Fail(kind, what + ": " + std::strerror(errno), error);
}

// Copies in pieces of up to 64 KB over whatever the target held. A failure part way leaves the
// partial target in place.
Failure CopyFile(const std::string& from, const std::string& to, std::string* error) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return FailErrno("Cannot read " + from, error);
  std::string reason;
  int out = door::OpenOwnFile(to, O_WRONLY | O_CREAT | O_TRUNC, &reason);
  if (out < 0) {
    // Taken before close, which may set errno itself.
    const Failure kind = errno == ENOENT ? Failure::kFileNotFound : Failure::kOther;
    ::close(in);
    return Fail(kind, reason, error);
  }
  char buffer[64 * 1024];
  Failure result = Failure::kNone;
  for (;;) {
    ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0 || ::write(out, buffer, n) != n) {
      result = FailErrno("Cannot copy " + from + " to " + to, error);
      break;
    }
  }
  ::close(in);
  // close can be the first to report a failed write, so its result counts; an earlier error keeps
  // its own message.
  if (::close(out) != 0 && result == Failure::kNone)
    result = FailErrno("Cannot write " + to, error);
  return result;
}

}  // namespace

// lstat does not follow links, so a symbolic link counts as existing even when its target is gone.
bool DosFileExists(std::string_view name) {
  struct stat st;
  return ::lstat(door::ResolveName(name).c_str(), &st) == 0;
}

// A file that is already missing counts as success.
Failure RemoveIfExists(std::string_view name, std::string* error) {
  std::string path = door::ResolveName(name);
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return Failure::kNone;
  return FailErrno("Cannot delete " + path, error);
}

Failure RenameNoReplace(std::string_view from, std::string_view to, std::string* error) {
  std::string source = door::ResolveName(from);
  std::string target = door::ResolveName(to);
  // Both checks come before the rename because POSIX rename silently replaces an existing target
  // file.
  if (!DosFileExists(from)) return Fail(Failure::kFileNotFound, "File not found: " + source, error);
  if (DosFileExists(to))
    return Fail(Failure::kRenameTargetExists, "File already exists: " + target, error);
  if (::rename(source.c_str(), target.c_str()) == 0) return Failure::kNone;
  return FailErrno("Cannot rename " + source + " to " + target, error);
}

Failure RenameReplacing(std::string_view from, std::string_view to, std::string* error) {
  std::string source = door::ResolveName(from);
  std::string target = door::ResolveName(to);
  if (::rename(source.c_str(), target.c_str()) == 0) return Failure::kNone;
  return FailErrno("Cannot rename " + source + " to " + target, error);
}

Failure LinkOrCopy(std::string_view from, std::string_view to, std::string* error) {
  std::string source = door::ResolveName(from);
  std::string target = door::ResolveName(to);
  if (::link(source.c_str(), target.c_str()) == 0) return Failure::kNone;
  // A missing file or directory would defeat the copy too. Other failures fall through to it, such
  // as EXDEV when the names are on different file systems. A link shares one file between both
  // names, while a copy is separate.
  if (errno == ENOENT) return FailErrno("Cannot link " + source, error);
  return CopyFile(source, target, error);
}

}  // namespace bfmain
