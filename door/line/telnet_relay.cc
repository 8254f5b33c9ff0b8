/*
 * Runs a program on one end of a socket pair while a second thread carries bytes between the other
 * end and the telnet line. Line input passes through the codec into toChild_, and program output
 * is escaped into toLine_; each buffer is written when poll says its socket has room.
 * RunOverTelnet blocks until the program ends, then wakes the relay through a pipe so that it can
 * deliver the last output and stop.
 */
#include "door/line/telnet_relay.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "door/child_process.h"
#include "door/line/telnet_codec.h"

namespace door {
namespace {

constexpr std::size_t kChunk = 16384;
// After the program has ended, what it wrote last still goes to the caller,
// unless the caller stops taking it for this long.
constexpr auto kDrainLimit = std::chrono::seconds(5);

// Writes what it can of *pending without blocking; false when the other
// end has gone.
bool Push(int fd, std::string* pending, bool isSocket) {
  while (!pending->empty()) {
    // The flags make just this call non-blocking, leaving the descriptor's own mode alone, and
    // turn a vanished peer into an error instead of SIGPIPE.
    ssize_t n = isSocket ? send(fd, pending->data(), pending->size(), MSG_DONTWAIT | MSG_NOSIGNAL)
                         : write(fd, pending->data(), pending->size());
    if (n > 0) {
      pending->erase(0, static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      // A full socket is not a failure: the rest stays in *pending for the next POLLOUT.
      return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
    }
  }
  return true;
}

// Borrows its three descriptors and closes none of them; RunOverTelnet does that after the thread
// has ended.
class Relay {
 public:
  Relay(int line, int child, int stop) : line_(line), child_(child), stop_(stop) {}

  void Run() {
    auto drainUntil = std::chrono::steady_clock::time_point::max();
    while (childOpen_ || (!toLine_.empty() && lineOpen_)) {
      if (stopping_ && std::chrono::steady_clock::now() > drainUntil) break;
      pollfd fds[3];
      nfds_t n = 0;
      int lineSlot = -1, childSlot = -1;
      short lineEvents = static_cast<short>((!stopping_ && lineOpen_ ? POLLIN : 0) |
                                            (!toLine_.empty() && lineOpen_ ? POLLOUT : 0));
      // A descriptor with nothing to wait for is left out altogether, since poll reports hang-ups
      // even when no events are asked for and the loop would spin.
      if (lineEvents != 0) {
        lineSlot = static_cast<int>(n);
        fds[n++] = {line_, lineEvents, 0};
      }
      short childEvents =
          static_cast<short>((childOpen_ ? POLLIN : 0) | (!toChild_.empty() ? POLLOUT : 0));
      if (childEvents != 0) {
        childSlot = static_cast<int>(n);
        fds[n++] = {child_, childEvents, 0};
      }
      int stopSlot = -1;
      if (!stopping_) {
        stopSlot = static_cast<int>(n);
        fds[n++] = {stop_, POLLIN, 0};
      }
      // While draining, poll wakes every 100 ms so that the deadline is checked. After EINTR the
      // revents are still the zeros set above, so the handlers do nothing.
      if (poll(fds, n, stopping_ ? 100 : -1) < 0 && errno != EINTR) break;
      if (stopSlot >= 0 && fds[stopSlot].revents) {
        // The byte in the pipe is never read. The pipe is no longer polled once this is set, so it
        // cannot wake the loop again and the deadline is set once.
        stopping_ = true;
        drainUntil = std::chrono::steady_clock::now() + kDrainLimit;
      }
      if (lineSlot >= 0) Line(fds[lineSlot].revents);
      if (childSlot >= 0) Child(fds[childSlot].revents);
    }
  }

 private:
  void Line(short revents) {
    if (revents & POLLOUT) lineOpen_ = Push(line_, &toLine_, true);
    if (!(revents & (POLLIN | POLLHUP | POLLERR)) || stopping_) return;
    char chunk[kChunk];
    ssize_t n = recv(line_, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n > 0) {
      std::string replies;
      codec_.Receive(std::string_view(chunk, static_cast<std::size_t>(n)), &toChild_, &replies);
      // Replies are commands and go out unescaped. They cannot split a doubled 255, because
      // program output is appended in whole escaped chunks.
      toLine_ += replies;
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      HangUp();
    }
  }

  void Child(short revents) {
    if (revents & POLLOUT) {
      // The program takes no more input, so what waits for it is dropped; its output is still
      // relayed.
      if (!Push(child_, &toChild_, true)) toChild_.clear();
    }
    if (!(revents & (POLLIN | POLLHUP | POLLERR))) return;
    char chunk[kChunk];
    ssize_t n = recv(child_, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n > 0) {
      telnet::Codec::EscapeOnto(std::string_view(chunk, static_cast<std::size_t>(n)), &toLine_);
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      childOpen_ = false;
    }
  }

  // The caller has gone: the program reads the end of its input and stops.
  void HangUp() {
    lineOpen_ = false;
    toLine_.clear();
    toChild_.clear();
    // Closes only the direction towards the program, so output it still writes can be read.
    shutdown(child_, SHUT_WR);
  }

  int line_, child_, stop_;
  telnet::Codec codec_{telnet::Enter::kKeep};
  std::string toLine_, toChild_;
  bool lineOpen_ = true;
  bool childOpen_ = true;
  bool stopping_ = false;
};

}  // namespace

int RunOverTelnet(const std::vector<std::string>& argv, int line, std::string* error) {
  int pair[2];
  // Close-on-exec keeps stray copies out of the program; an extra copy of its end left open would
  // keep the relay from seeing the end of its output.
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) {
    *error = std::string("cannot relay the telnet line: ") + std::strerror(errno);
    return -1;
  }
  int stop[2];
  if (pipe2(stop, O_CLOEXEC) != 0) {
    *error = std::string("cannot relay the telnet line: ") + std::strerror(errno);
    close(pair[0]);
    close(pair[1]);
    return -1;
  }
  Relay relay(line, pair[0], stop[0]);
  std::thread relaying([&relay] { relay.Run(); });
  ChildStreams streams;
  streams.in = streams.out = pair[1];
  streams.hideFd = line;
  int status = RunChild(argv, streams, error);
  // The program's end of the pair closes with this last copy, so the relay
  // reads to its end and then stops.
  close(pair[1]);
  // Sent even when RunChild failed, so the join below returns in that case too.
  ssize_t ignored = write(stop[1], "x", 1);
  (void)ignored;
  // Must come before the closes: the relay thread still uses these descriptors and refers to the
  // local relay object.
  relaying.join();
  close(pair[0]);
  close(stop[0]);
  close(stop[1]);
  return status;
}

}  // namespace door
