/*
 * Turns a line's name into a pair of descriptors. OpenLine picks a helper by prefix and takes any
 * other name as a device path; the helper checks what it was given or opened and fills *ends only
 * on success. Inherited descriptors are marked as not owned, so CloseLine leaves them to the host,
 * while a tcp: connection or a device is closed here.
 */
#include "door/line/line_device.h"

#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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
  // isatty leaves the errno that the EIO test below reads, and the mode macros do not touch it; a
  // call put in between could overwrite it.
  if (isatty(fd) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode)) return true;
  // A terminal whose caller hung up before the door started answers EIO:
  // still the caller's line, only without carrier.
  if (S_ISCHR(st.st_mode) && errno == EIO) return true;
  *error = what + " is not a terminal, pipe or socket";
  return false;
}

bool ParseDescriptor(const std::string& name, std::size_t prefix, int* fd, std::string* error) {
  std::string digits = name.substr(prefix);
  // The whole rest of the name must be a number: fd: has no digits, fd:12x stops at the x, and
  // fd:-1 parses but is refused as negative.
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), *fd);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || *fd < 0) {
    *error = "bad descriptor in " + name;
    return false;
  }
  return true;
}

bool OpenDescriptor(const std::string& name, LineEnds* ends, std::string* error) {
  int fd = -1;
  if (!ParseDescriptor(name, 3, &fd, error)) return false;
  if (!CheckInherited(fd, "descriptor " + std::to_string(fd), error)) return false;
  *ends = {fd, fd, false};
  return true;
}

bool OpenTelnetSocket(const std::string& name, LineEnds* ends, std::string* error) {
  int fd = -1;
  if (!ParseDescriptor(name, 7, &fd, error)) return false;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    *error = "socket " + std::to_string(fd) + " is not open";
    return false;
  }
  if (!S_ISSOCK(st.st_mode)) {
    *error = "descriptor " + std::to_string(fd) + " is not a socket";
    return false;
  }
  *ends = {fd, fd, false, LineProtocol::kTelnet};
  return true;
}

// "tcp:HOST:PORT", the port after the last colon.
bool OpenTcp(const std::string& name, LineEnds* ends, std::string* error) {
  std::string address = name.substr(4);
  // The last colon splits host from port, so tcp:::1:23 gives host ::1 and port 23.
  std::size_t colon = address.rfind(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == address.size()) {
    *error = "bad address in " + name + " (tcp:HOST:PORT)";
    return false;
  }
  std::string host = address.substr(0, colon);
  std::string port = address.substr(colon + 1);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (int failed = getaddrinfo(host.c_str(), port.c_str(), &hints, &found); failed != 0) {
    *error = "cannot find " + address + ": " + gai_strerror(failed);
    return false;
  }
  int fd = -1;
  int lastErrno = 0;
  // Tries the addresses in the order found until one connects; a failed connect resets fd to -1,
  // which keeps the loop going.
  for (addrinfo* a = found; a != nullptr && fd < 0; a = a->ai_next) {
    fd = socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
    if (fd < 0) continue;
    if (connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
      // Saved first, because close may change errno.
      lastErrno = errno;
      close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(found);
  if (fd < 0) {
    *error = "cannot connect to " + address + ": " + std::strerror(lastErrno);
    return false;
  }
  *ends = {fd, fd, true};
  return true;
}

bool OpenDevice(const std::string& path, LineEnds* ends, std::string* error) {
  // O_NONBLOCK keeps open from waiting for a modem's carrier, O_NOCTTY keeps the device from
  // becoming the door's controlling terminal, and O_CLOEXEC keeps it from programs the door
  // executes.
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
  if (name.starts_with("socket:")) return OpenTelnetSocket(name, ends, error);
  if (name.starts_with("tcp:")) return OpenTcp(name, ends, error);
  return OpenDevice(name, ends, error);
}

void CloseLine(const LineEnds& ends) {
  // An owned line has one descriptor in both fields, so closing readFd closes it once and
  // entirely.
  if (ends.owned) close(ends.readFd);
}

bool SameTerminal(int a, int b) {
  struct stat x, y;
  if (::fstat(a, &x) != 0 || ::fstat(b, &y) != 0) return false;
  // On Linux /dev/tty has its own device number, 5:0, and not that of the terminal behind it, so
  // the comparisons below would miss the match; only a gets this treatment.
  if (S_ISCHR(x.st_mode) && x.st_rdev == makedev(5, 0)) return true;
  if (x.st_dev == y.st_dev && x.st_ino == y.st_ino) return true;
  return S_ISCHR(x.st_mode) && S_ISCHR(y.st_mode) && x.st_rdev == y.st_rdev;
}

}  // namespace door::serial
