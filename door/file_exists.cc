#include "door/file_exists.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "door/dos_name.h"

namespace door {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

bool HasWildcard(std::string_view base) {
  return base.find_first_of("*?") != std::string_view::npos;
}

// Find-first with a wildcard in the last component; 0 when the directory
// exists and nothing matches, -1 when the directory is missing (DOS answers
// "path not found", not "file not found").
int MatchWildcard(const std::string& dir, const std::string& pattern) {
  std::unique_ptr<DIR, DirCloser> handle(opendir(dir.empty() ? "." : dir.c_str()));
  if (!handle) return -1;
  while (dirent* entry = readdir(handle.get())) {
    std::string_view entryName = entry->d_name;
    if (entryName == "." || entryName == "..") continue;
    if (fnmatch(pattern.c_str(), entry->d_name, FNM_CASEFOLD) == 0) return -1;
  }
  return 0;
}

bool DirectoryExists(const std::string& dir) {
  struct stat st;
  return dir.empty() || (stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
}

}  // namespace

int FileExists(std::string_view name) {
  if (name.empty()) return 0;
  std::size_t slash = name.rfind('/');
  std::string dir = slash == std::string_view::npos ? "" : std::string(name.substr(0, slash + 1));
  std::string base(slash == std::string_view::npos ? name : name.substr(slash + 1));
  if (HasWildcard(base)) return MatchWildcard(dir, base);
  struct stat st;
  if (stat(ResolveName(name).c_str(), &st) == 0) return -1;
  return DirectoryExists(dir) ? 0 : -1;
}

bool FileFound(std::string_view name) {
  return FileExists(name) == -1;
}

}  // namespace door
