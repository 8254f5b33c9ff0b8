// Reaching the caller's line by its name: "stdio" (standard input and
// output, as Linux hosts run their doors), "fd:N" (a descriptor the host
// left open: a socket, a pipe or a terminal), "socket:N" (an inherited
// socket on which the caller speaks telnet), "tcp:HOST:PORT" (a plain
// connection the door opens, such as a host's door server), or the path of
// a tty device.
#ifndef BOARDFOLIO_DOOR_LINE_LINE_DEVICE_H_
#define BOARDFOLIO_DOOR_LINE_LINE_DEVICE_H_

#include <string>

namespace door::serial {

enum class LineProtocol { kRaw, kTelnet };

struct LineEnds {
  int readFd = -1;
  int writeFd = -1;
  bool owned = false;  // opened here, so closed here
  LineProtocol protocol = LineProtocol::kRaw;
};

// Fills *error, naming the value, when the line cannot be reached: a device
// that cannot be opened or is not a terminal, an inherited descriptor that
// is closed or neither a terminal, a pipe nor a socket, a "socket:N" that
// is no socket, a "tcp:" address that cannot be reached.
bool OpenLine(const std::string& name, LineEnds* ends, std::string* error);
void CloseLine(const LineEnds& ends);

// Whether two descriptors reach one terminal or file: one inode, or one
// character device reached by two paths. `a` open on /dev/tty, the
// process's own terminal, counts as the same as anything.
bool SameTerminal(int a, int b);

}  // namespace door::serial

#endif  // BOARDFOLIO_DOOR_LINE_LINE_DEVICE_H_
