// The change log: its line and its locked append.
#include "common/change_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "door/dos_name.h"
#include "door/file_lock.h"
#include "door/node_env.h"
#include "door/replace_file.h"
#include "door/text.h"

namespace bbs {
namespace {

// A log waits less than the list: it is never worth keeping a caller.
constexpr std::chrono::milliseconds kLogWait{1000};

// Indexed by the value of Change, so the names must stay in the order of its enumerators.
constexpr const char* kChangeNames[] = {"add",    "edit", "delete",  "advert", "import",
                                        "repair", "send", "receive", "refuse"};

// Bytes from 128 up are kept. The cast matters where char is signed, since they would otherwise be
// negative and count as control characters.
std::string Field(std::string_view text) {
  std::string out = door::TrimText(text);
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
  return out;
}

// A node number that cannot be read and a node of 0 both give "1"; the reason is dropped.
std::string ThisNode() {
  int node = 0;
  std::string error;
  if (!door::ReadNodeNumber(&node, &error) || node == 0) return "1";
  return std::to_string(node);
}

}  // namespace

const char* ChangeName(Change what) {
  return kChangeNames[static_cast<int>(what)];
}

namespace {

std::string LocalTime(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char time[32];
  std::strftime(time, sizeof time, "%Y-%m-%d %H:%M:%S", &local);
  return time;
}

// The time comes in as text so that entries appended together share one stamp. An entry without a
// node gets this process's.
void AppendLine(const LogEntry& entry, std::string_view time, std::string* out) {
  out->append(time);
  *out += '\t';
  *out += entry.node.empty() ? ThisNode() : Field(entry.node);
  *out += '\t';
  *out += Field(entry.caller);
  *out += '\t';
  *out += ChangeName(entry.what);
  *out += '\t';
  // Number 0 leaves the "#" part out, so the field begins with the board text; 4 gives "#4 "
  // before it.
  if (entry.recordNumber != 0) *out += "#" + std::to_string(entry.recordNumber) + " ";
  *out += Field(entry.board);
  *out += '\n';
}

}  // namespace

std::string LogLine(const LogEntry& entry, std::time_t when) {
  std::string line;
  AppendLine(entry, LocalTime(when), &line);
  return line;
}

bool AppendLog(const LogEntry& entry, std::string* error) {
  return AppendLogs({entry}, error);
}

bool AppendLogs(const std::vector<LogEntry>& entries, std::string* error) {
  // Returns before the lock and the open, so an empty batch does not create a log.
  if (entries.empty()) return true;
  door::FileLock lock;
  // The lock is taken before the log is opened, and the lines are built and written while `lock`
  // is in scope.
  if (!lock.Acquire(kLogName, door::LockKind::kExclusive, error, kLogWait)) return false;
  const std::string path = door::ResolveName(kLogName);
  const int fd = door::OpenOwnFile(path, O_WRONLY | O_APPEND | O_CREAT, error);
  if (fd < 0) return false;
  std::string text;
  const std::string now = LocalTime(std::time(nullptr));
  for (const LogEntry& entry : entries) AppendLine(entry, now, &text);
  const bool ok = door::WriteAll(fd, text);
  // errno is read before close, which could change it.
  if (!ok) *error = "Cannot write " + path + ": " + std::strerror(errno);
  // close stands first in the condition so that the descriptor is closed after a failed write too.
  return ::close(fd) == 0 && ok;
}

void Log(const LogEntry& entry) {
  std::string ignored;
  AppendLog(entry, &ignored);
}

}  // namespace bbs
