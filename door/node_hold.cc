#include "door/node_hold.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "door/dos_name.h"
#include "door/node_env.h"

namespace door {
namespace {

// The lock file is a line; anything longer is not one of ours.
constexpr std::size_t kRecordLimit = 64;

bool ReadHolder(int fd, NodeHolder* holder) {
  char text[kRecordLimit];
  ssize_t n = ::pread(fd, text, sizeof text, 0);
  return n > 0 && ParseNodeHolder(std::string(text, static_cast<std::size_t>(n)), holder);
}

// The recorded holder is the call holding the lock only while that process
// is alive and still leads the recorded group; a pid reused since by an
// unrelated process leads no group of that number.
bool HolderAlive(const NodeHolder& holder) {
  return holder.pid > 1 && holder.group > 1 && holder.group != ::getpgrp() &&
         ::getpgid(holder.pid) == holder.group;
}

// True when another open file description holds a lock on the file.
bool HeldElsewhere(int fd) {
  struct flock range {};
  range.l_type = F_WRLCK;
  range.l_whence = SEEK_SET;
  return ::fcntl(fd, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
}

bool WriteRecord(int fd) {
  const std::string text = std::to_string(::getpid()) + " " + std::to_string(::getpgrp()) + "\n";
  return ::ftruncate(fd, 0) == 0 &&
         ::pwrite(fd, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size());
}

std::string NodeText(int node) {
  return "node " + std::to_string(node);
}

bool ParseNumber(const std::string& text, std::size_t* at, pid_t* value) {
  while (*at < text.size() && text[*at] == ' ') ++*at;
  long long n = 0;
  std::size_t start = *at;
  while (*at < text.size() && text[*at] >= '0' && text[*at] <= '9' && *at - start < 10)
    n = n * 10 + (text[(*at)++] - '0');
  *value = static_cast<pid_t>(n);
  return *at > start && n > 0 && n <= 0x7fffffff;
}

}  // namespace

bool ParseNodeHolder(const std::string& text, NodeHolder* holder) {
  std::size_t at = 0;
  NodeHolder read;
  if (!ParseNumber(text, &at, &read.pid) || !ParseNumber(text, &at, &read.group)) return false;
  for (; at < text.size(); ++at)
    if (text[at] != ' ' && text[at] != '\r' && text[at] != '\n') return false;
  *holder = read;
  return true;
}

bool NodeHold::Take(std::string* notice, std::string* error) {
  notice->clear();
  int node = 0;
  if (!ReadNodeNumber(&node, error)) return false;
  if (node == 0) return true;
  const std::string path = NodeDirectory() + kNodeLockName;
  if (lock_.Acquire(path, LockKind::kExclusive, error, std::chrono::milliseconds{0},
                    Links::kRefuse))
    return Record(error);
  const int fd = ::open(ResolveName(path).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  NodeHolder holder;
  const bool held = fd >= 0 && HeldElsewhere(fd);
  const bool named = held && ReadHolder(fd, &holder) && HolderAlive(holder);
  if (fd >= 0) ::close(fd);
  if (!held)  // let go meanwhile, or not busy at all (then *error says why)
    return lock_.Acquire(path, LockKind::kExclusive, error, std::chrono::milliseconds{0},
                         Links::kRefuse) &&
           Record(error);
  return EndHolder(path, node, named ? &holder : nullptr, notice, error) && Record(error);
}

bool NodeHold::EndHolder(const std::string& path, int node, const NodeHolder* holder,
                         std::string* notice, std::string* error) {
  std::string busy;
  if (holder != nullptr) {
    // Named first, so that the older call, seeing the node is no longer its
    // own, leaves its files and the drop file (now this call's) alone.
    const int fd = ::open(ResolveName(path).c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
      WriteRecord(fd);
      ::close(fd);
    }
    const std::string group = std::to_string(holder->group);
    ::kill(-holder->group, SIGHUP);
    *notice = "An earlier call still held " + NodeText(node) + " (process group " + group +
              "): hung it up";
    if (lock_.Acquire(path, LockKind::kExclusive, &busy, kHangupGrace, Links::kRefuse)) return true;
    ::kill(-holder->group, SIGKILL);
    *notice += ", killed it";
  }
  // A holder that names itself no longer (or not yet) is waited for.
  if (lock_.Acquire(path, LockKind::kExclusive, &busy, kLockWait, Links::kRefuse)) return true;
  *error = "Cannot take " + NodeText(node) + ": another call holds it and did not end";
  return false;
}

bool NodeHold::Record(std::string* error) {
  if (WriteRecord(lock_.Descriptor())) return true;
  *error = std::string("Cannot write ") + kNodeLockName + ": " + std::strerror(errno);
  lock_.Release();
  return false;
}

bool NodeIsOurs() {
  const std::string dir = NodeDirectory();
  if (dir.empty()) return true;
  int fd = ::open(ResolveName(dir + kNodeLockName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return true;  // no call has held this node
  bool ours = true;
  if (HeldElsewhere(fd)) {
    NodeHolder holder;
    ours = ReadHolder(fd, &holder) && holder.group == ::getpgrp();
  }
  ::close(fd);
  return ours;
}

}  // namespace door
