// One TCP connection attempt with a deadline.
#include "admin/probe.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace admin {
namespace {

using Clock = std::chrono::steady_clock;

std::string Seconds(std::chrono::milliseconds timeout) {
  const long ms = static_cast<long>(timeout.count());
  return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

// One address: true when connected; *why from the last failure.
bool TryAddress(const addrinfo& a, Clock::time_point deadline, std::chrono::milliseconds timeout,
                std::string* why) {
  const int fd = ::socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
  if (fd < 0) {
    *why = std::strerror(errno);
    return false;
  }
  bool ok = ::connect(fd, a.ai_addr, a.ai_addrlen) == 0;
  if (!ok && errno == EINPROGRESS) {
    pollfd p{fd, POLLOUT, 0};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    const int ready = left.count() > 0 ? ::poll(&p, 1, static_cast<int>(left.count())) : 0;
    int err = 0;
    socklen_t len = sizeof err;
    if (ready == 0) {
      *why = "no answer within " + Seconds(timeout);
    } else if (ready > 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0) {
      ok = true;
    } else {
      *why = std::strerror(err != 0 ? err : errno);
    }
  } else if (!ok) {
    *why = std::strerror(errno);
  }
  ::close(fd);
  return ok;
}

}  // namespace

bool ProbeAddress(const std::string& host, int port, std::chrono::milliseconds timeout,
                  std::string* why) {
  const auto deadline = Clock::now() + timeout;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int rc = ::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  if (rc != 0) {
    *why = std::string("cannot find the host: ") + ::gai_strerror(rc);
    return false;
  }
  bool ok = false;
  for (addrinfo* a = found; a && !ok && Clock::now() < deadline; a = a->ai_next)
    ok = TryAddress(*a, deadline, timeout, why);
  ::freeaddrinfo(found);
  return ok;
}

}  // namespace admin
