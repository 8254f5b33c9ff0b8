// The caller's line as batrun sees it: its standard input and output, and
// the descriptor DOOR_COM1 names ("fd:N", "socket:N"), when they are a
// terminal or a socket (the line a host hands the door). A line
// that polls as hung up (POLLHUP, POLLERR, or a socket whose far end has
// closed) is a lost carrier, like a hang-up signal: once the command that
// ran meanwhile has ended (a door program ends its call in order), nothing
// more starts.
// Pipes and files are not a caller's line and are never taken as one.
#ifndef BOARDFOLIO_BATRUN_LINE_WATCH_H_
#define BOARDFOLIO_BATRUN_LINE_WATCH_H_

namespace batrun {

// True once one of those has hung up.
bool LineHungUp();
// The same test for one descriptor.
bool DescriptorHungUp(int fd);

}  // namespace batrun

#endif  // BOARDFOLIO_BATRUN_LINE_WATCH_H_
