/*
 * Polls standard input, standard output and the descriptor named in DOOR_COM1 with a zero timeout,
 * so the check never waits for the caller; one that has hung up is enough.
 */
#include "batrun/line_watch.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace batrun {

bool DescriptorHungUp(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  const bool socket = S_ISSOCK(st.st_mode);
  if (!socket && !::isatty(fd)) return false;
  // Nothing is read: what the caller typed stays for the next program.
  pollfd p{fd, static_cast<short>(socket ? POLLRDHUP : 0), 0};
  // POLLHUP and POLLERR are reported unasked, so a terminal needs no event bits; a failed poll
  // counts as not hung up.
  if (::poll(&p, 1, 0) <= 0) return false;
  return (p.revents & (POLLHUP | POLLERR | POLLRDHUP)) != 0;
}

int NamedDescriptor() {
  const char* line = std::getenv("DOOR_COM1");
  if (line == nullptr) return -1;
  std::string_view name(line);
  for (std::string_view kind : {"fd:", "socket:"}) {
    if (name.substr(0, kind.size()) != kind) continue;
    int fd = -1;
    std::string_view digits = name.substr(kind.size());
    // "fd:5x" stops short of the end and is refused; an empty or overflowing number reaches it but
    // leaves fd at -1.
    if (std::from_chars(digits.data(), digits.data() + digits.size(), fd).ptr ==
        digits.data() + digits.size())
      return fd;
  }
  return -1;
}

bool LineHungUp() {
  const int named = NamedDescriptor();
  return DescriptorHungUp(STDIN_FILENO) || DescriptorHungUp(STDOUT_FILENO) ||
         (named > STDOUT_FILENO && DescriptorHungUp(named));
}

}  // namespace batrun
