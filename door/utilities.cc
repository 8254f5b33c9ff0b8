#include "door/utilities.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <memory>

#include "door/door_state.h"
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

int SecondOfDay(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  return local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

struct DoorClock {
  bool started = false;
  std::time_t startTime = 0;
  int startSecond = 0;  // second of the day at the start
};

DoorClock& Clock() {
  static DoorClock clock;
  return clock;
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

int MinutesLeftAt(long doorMinute, int logoffMinute) {
  long left = logoffMinute - doorMinute;
  return left > 0 ? static_cast<int>(left) : 0;
}

int StartDoorClock() {
  DoorClock& clock = Clock();
  clock.startTime = std::time(nullptr);
  clock.startSecond = SecondOfDay(clock.startTime);
  clock.started = true;
  return clock.startSecond / 60;
}

long DoorMinute() {
  const DoorClock& clock = Clock();
  std::time_t now = std::time(nullptr);
  if (!clock.started) return SecondOfDay(now) / 60;
  // Elapsed real time, so that midnight and clock changes do not move it;
  // a clock set backwards counts as no time passing.
  long elapsed = std::max<long>(0, static_cast<long>(now - clock.startTime));
  return (clock.startSecond + elapsed) / 60;
}

int MinutesLeft() {
  return MinutesLeftAt(DoorMinute(), Door().LogoffMinute);
}

}  // namespace door
