/*
 * Turns a line name into read and write descriptors: stdio and fd: names use descriptors the
 * process already has, and any other name is opened as a device path. Inherited descriptors are
 * checked for type and marked as not owned, while a device opened here is owned. CloseLine acts on
 * that mark.
 */
#include "door/line_device.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace door::serial {
namespace {

// An inherited end must carry a byte stream: a terminal, a pipe or a socket.
bool CheckInherited(int fd, const std::string& what, std::string* error) {
  struct stat st;
  if (fstat(fd, &st) != 0) {
    *error = what + " is not open";
    return false;
  }
  // A failing isatty sets the errno that the EIO test below reads, so no other call may come
  // between them.
  if (isatty(fd) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return true;
  // A terminal whose caller hung up before the door started answers EIO:
  // still the caller's line, only without carrier.
  if (S_ISCHR(st.st_mode) && errno == EIO) return true;
  *error = what + " is not a terminal, pipe or socket";
  return false;
}

bool OpenDescriptor(const std::string& name, LineEnds* ends, std::string* error) {
  std::string digits = name.substr(3);
  int fd = -1;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), fd);
  // from_chars stops at the first non-digit, so the end test rejects fd:3x; it accepts a minus
  // sign, hence the range test.
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || fd < 0) {
    *error = "bad descriptor in " + name;
    return false;
  }
  if (!CheckInherited(fd, "descriptor " + digits, error)) return false;
  *ends = {fd, fd, false};
  return true;
}

bool OpenDevice(const std::string& path, LineEnds* ends, std::string* error) {
  // O_NONBLOCK keeps the open from waiting for carrier; O_NOCTTY keeps the device from becoming
  // the controlling terminal.
  int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  if (!isatty(fd)) {
    close(fd);
    *error = path + " is not a terminal";
    return false;
  }
  *ends = {fd, fd, true};
  return true;
}

}  // namespace

bool OpenLine(const std::string& name, LineEnds* ends, std::string* error) {
  if (name == "stdio") {
    if (!CheckInherited(0, "standard input", error)) return false;
    if (!CheckInherited(1, "standard output", error)) return false;
    *ends = {0, 1, false};
    return true;
  }
  if (name.starts_with("fd:")) return OpenDescriptor(name, ends, error);
  return OpenDevice(name, ends, error);
}

void CloseLine(const LineEnds& ends) {
  // An owned line has one descriptor for both ends, so one close is enough.
  if (ends.owned) close(ends.readFd);
}

}  // namespace door::serial
