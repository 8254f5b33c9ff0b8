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

bool Fail(Failure kind, const std::string& what, Fault* fault) {
  fault->kind = kind;
  fault->message = what;
  return false;
}

bool FailErrno(const std::string& what, Fault* fault) {
  Failure kind = errno == ENOENT ? Failure::kFileNotFound : Failure::kOther;
  return Fail(kind, what + ": " + std::strerror(errno), fault);
}

bool CopyFile(const std::string& from, const std::string& to, Fault* fault) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return FailErrno("Cannot read " + from, fault);
  std::string error;
  int out = door::OpenOwnFile(to, O_WRONLY | O_CREAT | O_TRUNC, &error);
  if (out < 0) {
    const Failure kind = errno == ENOENT ? Failure::kFileNotFound : Failure::kOther;
    ::close(in);
    return Fail(kind, error, fault);
  }
  char buffer[64 * 1024];
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0 || ::write(out, buffer, n) != n) {
      ok = FailErrno("Cannot copy " + from + " to " + to, fault);
      break;
    }
  }
  ::close(in);
  if (::close(out) != 0 && ok) ok = FailErrno("Cannot write " + to, fault);
  return ok;
}

}  // namespace

bool DosFileExists(std::string_view name) {
  struct stat st;
  return ::lstat(door::ResolveName(name).c_str(), &st) == 0;
}

bool RemoveIfExists(std::string_view name, Fault* fault) {
  std::string path = door::ResolveName(name);
  if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
  return FailErrno("Cannot delete " + path, fault);
}

bool RenameNoReplace(std::string_view from, std::string_view to, Fault* fault) {
  std::string source = door::ResolveName(from);
  std::string target = door::ResolveName(to);
  if (!DosFileExists(from)) return Fail(Failure::kFileNotFound, "File not found: " + source, fault);
  if (DosFileExists(to))
    return Fail(Failure::kRenameTargetExists, "File already exists: " + target, fault);
  if (::rename(source.c_str(), target.c_str()) == 0) return true;
  return FailErrno("Cannot rename " + source + " to " + target, fault);
}

bool RenameReplacing(std::string_view from, std::string_view to, Fault* fault) {
  std::string source = door::ResolveName(from);
  std::string target = door::ResolveName(to);
  if (::rename(source.c_str(), target.c_str()) == 0) return true;
  return FailErrno("Cannot rename " + source + " to " + target, fault);
}

bool LinkOrCopy(std::string_view from, std::string_view to, Fault* fault) {
  std::string source = door::ResolveName(from);
  std::string target = door::ResolveName(to);
  if (::link(source.c_str(), target.c_str()) == 0) return true;
  if (errno == ENOENT) return FailErrno("Cannot link " + source, fault);
  return CopyFile(source, target, fault);
}

}  // namespace bfmain
