/*
 * Turns a DOS name into a path on disk: the exact spelling is tried first, then the directory is
 * scanned for an entry that matches when ASCII case is ignored. Only the last component is matched
 * this way, so a directory part in the wrong case makes opendir fail and the name comes back as it
 * was.
 */
#include "door/dos_name.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "door/node_env.h"

namespace door {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { closedir(dir); }
};

// The name's directory part ("" for the current directory) and last part.
void SplitPath(std::string_view name, std::string* dir, std::string* base) {
  std::size_t slash = name.rfind('/');
  if (slash == std::string_view::npos) {
    dir->clear();
    *base = std::string(name);
    return;
  }
  *dir = std::string(name.substr(0, slash + 1));
  *base = std::string(name.substr(slash + 1));
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::string ResolveName(std::string_view dosName) {
  const std::string nodePath = NodePath(dosName);  // a hand-off file: this node's own
  std::string_view name = nodePath;
  std::string dir, base;
  SplitPath(name, &dir, &base);
  if (base.empty() || base == "." || base == "..") return std::string(name);
  struct stat st;
  std::string given(name);
  // lstat does not follow links, so a dangling link still counts as an existing name.
  if (lstat(given.c_str(), &st) == 0) return given;  // the exact spelling wins
  std::unique_ptr<DIR, DirCloser> handle(opendir(dir.empty() ? "." : dir.c_str()));
  if (!handle) return given;
  // readdir promises no order: of two entries that differ only in case, either may be found first.
  while (dirent* entry = readdir(handle.get())) {
    if (SameIgnoringAsciiCase(entry->d_name, base)) return dir + entry->d_name;
  }
  return given;
}

}  // namespace door
