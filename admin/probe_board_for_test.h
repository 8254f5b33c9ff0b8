// Tests only: boards on loopback for the probe's tests. A LoopbackBoard accepts
// every connection and, after a delay, sends its greeting ("" stays
// silent), counting the connections open at once and the bytes it was
// sent; BoundSocket(-1) is a port that refuses.
#ifndef BOARDFOLIO_ADMIN_PROBE_BOARD_FOR_TEST_H_
#define BOARDFOLIO_ADMIN_PROBE_BOARD_FOR_TEST_H_

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace admin {

using std::chrono::milliseconds;

// sin_port stays 0, so the kernel picks a free port, which PortOf then reads back. The caller owns
// the descriptor and closes it.
inline int BoundSocket(int backlog) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  // With a negative backlog the port is taken but nobody listens, so connections to it are refused
  // while the descriptor stays open.
  if (backlog >= 0) {
    EXPECT_EQ(::listen(fd, backlog), 0);
  }
  return fd;
}

inline int PortOf(int fd) {
  sockaddr_in at{};
  socklen_t len = sizeof at;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&at), &len);
  return ntohs(at.sin_port);
}

class LoopbackBoard {
 public:
  LoopbackBoard(std::string greeting, milliseconds delay)
      : fd_(BoundSocket(64)), greeting_(std::move(greeting)), delay_(delay) {
    // Serve uses the other members, so the thread starts in the body, once they are initialised.
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackBoard() {
    // Serve sees the flag at its next turn, as its poll waits 5 ms at most. The join comes before
    // the close because Serve polls fd_ until it returns.
    stop_ = true;
    thread_.join();
    ::close(fd_);
  }
  int port() const { return PortOf(fd_); }
  int mostAtOnce() const { return most_; }
  int received() const { return received_; }

 private:
  struct Peer {
    int fd;
    std::chrono::steady_clock::time_point since;
    bool greeted;
  };

  void Serve() {
    std::vector<Peer> peers;
    while (!stop_) {
      std::vector<pollfd> fds{{fd_, POLLIN, 0}};
      for (const Peer& p : peers) fds.push_back({p.fd, POLLIN, 0});
      ::poll(fds.data(), fds.size(), 5);
      if (fds[0].revents & POLLIN)
        peers.push_back({::accept(fd_, nullptr, nullptr), std::chrono::steady_clock::now(), false});
      // fds[k] belongs to peers[k - 1], entry 0 being the listening socket. A peer accepted this
      // turn lies past the end of fds and waits for the next one. Closed peers are only marked -1
      // here, so the indexes hold throughout the loop.
      for (std::size_t k = 1; k < fds.size(); ++k) {
        if (!(fds[k].revents & POLLIN)) continue;
        char byte[64];
        const ssize_t n = ::recv(fds[k].fd, byte, sizeof byte, MSG_DONTWAIT);
        if (n > 0) received_ += static_cast<int>(n);
        if (n == 0) ::close(fds[k].fd), peers[k - 1].fd = -1;
      }
      std::erase_if(peers, [](const Peer& p) { return p.fd < 0; });
      // Counted after hang-ups are dropped: with three open, one leaving and one arriving in the
      // same turn still make three.
      most_ = std::max(most_.load(), static_cast<int>(peers.size()));
      for (Peer& p : peers)
        if (!p.greeted && !greeting_.empty() &&
            std::chrono::steady_clock::now() - p.since >= delay_) {
          p.greeted = ::send(p.fd, greeting_.data(), greeting_.size(), MSG_NOSIGNAL) > 0;
        }
    }
    for (const Peer& p : peers) ::close(p.fd);
  }

  int fd_;
  std::string greeting_;
  milliseconds delay_;
  std::atomic<bool> stop_{false};
  std::atomic<int> most_{0};
  std::atomic<int> received_{0};
  std::thread thread_;
};

}  // namespace admin

#endif  // BOARDFOLIO_ADMIN_PROBE_BOARD_FOR_TEST_H_
