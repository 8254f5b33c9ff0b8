#include "batrun/line_watch.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace batrun {

bool DescriptorHungUp(int fd) {
  struct stat st;
  if (::fstat(fd, &st) != 0) return false;
  const bool socket = S_ISSOCK(st.st_mode);
  if (!socket && !::isatty(fd)) return false;
  // Nothing is read: what the caller typed stays for the next program.
  pollfd p{fd, static_cast<short>(socket ? POLLRDHUP : 0), 0};
  if (::poll(&p, 1, 0) <= 0) return false;
  return (p.revents & (POLLHUP | POLLERR | POLLRDHUP)) != 0;
}

bool LineHungUp() {
  return DescriptorHungUp(STDIN_FILENO) || DescriptorHungUp(STDOUT_FILENO);
}

}  // namespace batrun
