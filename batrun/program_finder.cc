// Program lookup for batch lines, through the DOS-name resolver.
#include "batrun/program_finder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "door/dos_name.h"
#include "door/text.h"

namespace batrun {
namespace {

// Drops the directories and the last extension only: "SUB/A.B.EXE" gives "a.b", a name without a
// dot stays whole, and ".EXE" gives "".
std::string Stem(std::string_view dosName) {
  std::size_t slash = dosName.find_last_of('/');
  if (slash != std::string_view::npos) dosName.remove_prefix(slash + 1);
  return door::Lower(dosName.substr(0, dosName.rfind('.')));
}

std::string OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    std::size_t colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    // An empty PATH entry, as in "/bin::/usr/bin", means the current directory.
    std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (IsExecutable(candidate)) return candidate;
    if (colon == std::string_view::npos) return "";
    dirs.remove_prefix(colon + 1);
  }
}

}  // namespace

bool IsExecutable(const std::string& path) {
  struct stat st;
  // The regular-file test is needed because execute permission on a directory only means it may be
  // searched.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

bool DosNameExists(std::string_view dosName) {
  struct stat st;
  return !dosName.empty() && ::stat(door::ResolveName(dosName).c_str(), &st) == 0;
}

std::string FindProgram(std::string_view dosName, const std::string& besideDir) {
  std::string resolved = door::ResolveName(dosName);
  // The slash makes the result a path, since RunForwardingSignals starts argv[0] without a PATH
  // search.
  if (resolved.find('/') == std::string::npos) resolved = "./" + resolved;
  if (IsExecutable(resolved)) return resolved;
  std::string stem = Stem(dosName);
  if (stem.empty()) return "";
  // besideDir is joined as it stands, so it must end in '/', as OwnDirectory's result does.
  if (!besideDir.empty() && IsExecutable(besideDir + stem)) return besideDir + stem;
  return OnPath(stem);
}

std::string OwnDirectory() {
  char buffer[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
  if (n <= 0) return "";
  // readlink writes no terminating NUL, so the length comes from n. On failure the "" returned
  // makes FindProgram skip this directory.
  std::string path(buffer, static_cast<std::size_t>(n));
  return path.substr(0, path.rfind('/') + 1);
}

}  // namespace batrun
