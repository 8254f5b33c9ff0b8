// Many probes under one poll(): each board in hand is a Probe that moves
// from its name lookup to its connection to its greeting.
#include "admin/probe.h"

#include <netdb.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

namespace admin {
namespace {

using Clock = std::chrono::steady_clock;

// How often lookups still under way are asked after.
constexpr std::chrono::milliseconds kLookupPoll{10};

std::string Lower(const char* text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

ProbeOutcome FromErrno(int err) {
  if (err == ECONNREFUSED) return {ProbeResult::kRefused, "connection refused"};
  if (err == ETIMEDOUT) return {ProbeResult::kTimedOut, "timed out"};
  // No address of this machine can reach it (IPv6 on an IPv4-only host).
  if (err == EADDRNOTAVAIL) err = ENETUNREACH;
  return {ProbeResult::kFailed, Lower(std::strerror(err))};
}

ProbeOutcome FromLookup(int rc) {
  if (rc == EAI_NONAME || rc == EAI_NODATA) return {ProbeResult::kNoSuchHost, "no such host"};
  return {ProbeResult::kFailed, Lower(::gai_strerror(rc))};
}

struct Probe {
  Probe(std::size_t i, const ProbeTarget& target, Clock::time_point end)
      : index(i), deadline(end), host(target.host), service(std::to_string(target.port)) {
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
  }
  ~Probe() {
    if (fd >= 0) ::close(fd);
    if (addresses) ::freeaddrinfo(addresses);
  }
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  void Finish(ProbeOutcome outcome) {
    if (fd >= 0) ::close(fd);
    fd = -1;
    finished = std::move(outcome);
  }

  std::size_t index;
  Clock::time_point deadline;
  std::string host, service;
  addrinfo hints{};
  gaicb request{};  // glibc's while `looking`: the Probe does not move
  bool looking = false;
  addrinfo* addresses = nullptr;
  addrinfo* next = nullptr;  // the address being tried
  int fd = -1;
  bool connected = false;
  // What is told when the last address fails or the time runs out.
  ProbeOutcome last{ProbeResult::kTimedOut, "timed out"};
  std::optional<ProbeOutcome> finished;
};

// Connects to p.next, else to the addresses after it; a connection under
// way leaves p.fd set.
void ConnectNext(Probe& p) {
  for (; p.next; p.next = p.next->ai_next) {
    const addrinfo& a = *p.next;
    p.fd = ::socket(a.ai_family, a.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a.ai_protocol);
    if (p.fd < 0) {
      p.last = FromErrno(errno);
      continue;
    }
    const bool made = ::connect(p.fd, a.ai_addr, a.ai_addrlen) == 0;
    if (made || errno == EINPROGRESS) {
      p.connected = made;
      return;
    }
    p.last = FromErrno(errno);
    ::close(p.fd);
    p.fd = -1;
  }
  p.Finish(p.last);
}

void Start(Probe& p) {
  addrinfo numeric = p.hints;
  numeric.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  const int rc = ::getaddrinfo(p.host.c_str(), p.service.c_str(), &numeric, &p.addresses);
  if (rc == 0) {
    p.next = p.addresses;
    return ConnectNext(p);
  }
  p.addresses = nullptr;
  p.request.ar_name = p.host.c_str();
  p.request.ar_service = p.service.c_str();
  p.request.ar_request = &p.hints;
  gaicb* list[] = {&p.request};
  const int async = ::getaddrinfo_a(GAI_NOWAIT, list, 1, nullptr);
  if (async != 0) return p.Finish(FromLookup(async));
  p.looking = true;
}

void CheckLookup(Probe& p) {
  const int rc = ::gai_error(&p.request);
  if (rc == EAI_INPROGRESS) return;
  p.looking = false;
  if (rc != 0) return p.Finish(FromLookup(rc));
  p.addresses = p.request.ar_result;
  p.next = p.addresses;
  ConnectNext(p);
}

// p.fd is ready: the connection is made or failed, or something arrived.
void Step(Probe& p) {
  if (!p.connected) {
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(p.fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
    if (err == 0) {
      p.connected = true;
      return;
    }
    p.last = FromErrno(err);
    ::close(p.fd);
    p.fd = -1;
    p.next = p.next->ai_next;
    return ConnectNext(p);
  }
  char greeting[256];
  const ssize_t n = ::recv(p.fd, greeting, sizeof greeting, MSG_DONTWAIT);
  if (n > 0) return p.Finish({ProbeResult::kAnswers, ""});
  if (n == 0) return p.Finish({ProbeResult::kNoGreeting, "no greeting"});
  if (errno != EAGAIN && errno != EINTR) p.Finish(FromErrno(errno));
}

void Expire(Probe& p, std::vector<std::unique_ptr<Probe>>* unfinishedLookups,
            std::unique_ptr<Probe>* owner) {
  if (p.looking && ::gai_cancel(&p.request) != EAI_CANCELED &&
      ::gai_error(&p.request) == EAI_INPROGRESS) {
    p.Finish({ProbeResult::kTimedOut, "timed out"});
    unfinishedLookups->push_back(std::move(*owner));  // glibc still writes into it
    return;
  }
  if (p.looking && ::gai_error(&p.request) == 0) p.addresses = p.request.ar_result;
  p.looking = false;
  if (p.connected) return p.Finish({ProbeResult::kNoGreeting, "no greeting"});
  p.Finish({ProbeResult::kTimedOut, "timed out"});
}

// Waits for the soonest event of the boards in hand and moves each on.
void Turn(std::vector<std::unique_ptr<Probe>>& active,
          std::vector<std::unique_ptr<Probe>>* unfinishedLookups) {
  std::vector<pollfd> fds;
  std::vector<Probe*> owners;
  Clock::time_point soonest = Clock::time_point::max();
  bool lookups = false;
  for (const auto& p : active) {
    soonest = std::min(soonest, p->deadline);
    lookups = lookups || p->looking;
    if (p->fd < 0) continue;
    fds.push_back({p->fd, static_cast<short>(p->connected ? POLLIN : POLLOUT), 0});
    owners.push_back(p.get());
  }
  auto wait = std::chrono::ceil<std::chrono::milliseconds>(soonest - Clock::now());
  if (lookups) wait = std::min(wait, kLookupPoll);
  ::poll(fds.data(), fds.size(), static_cast<int>(std::max<long>(0, wait.count())));
  for (std::size_t k = 0; k < fds.size(); ++k)
    if (fds[k].revents != 0) Step(*owners[k]);
  const Clock::time_point now = Clock::now();
  for (auto& p : active) {
    if (p->looking) CheckLookup(*p);
    if (!p->finished && now >= p->deadline) Expire(*p, unfinishedLookups, &p);
  }
}

}  // namespace

void ProbeAll(const std::vector<ProbeTarget>& targets, int parallel,
              std::chrono::milliseconds timeout,
              const std::function<void(std::size_t, const ProbeOutcome&)>& done) {
  // No more at once than the process may open, a few kept for its files.
  rlimit files{};
  int room = kMostParallel;
  if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
    room = static_cast<int>(std::min<rlim_t>(files.rlim_cur, kMostParallel + 16)) - 16;
  const std::size_t most =
      static_cast<std::size_t>(std::clamp(std::min(parallel, room), 1, kMostParallel));
  std::vector<std::unique_ptr<Probe>> active, unfinishedLookups;
  std::size_t next = 0;
  while (next < targets.size() || !active.empty()) {
    while (active.size() < most && next < targets.size()) {
      active.push_back(std::make_unique<Probe>(next, targets[next], Clock::now() + timeout));
      ++next;
      Start(*active.back());
    }
    if (std::none_of(active.begin(), active.end(), [](auto& p) { return p && p->finished; }))
      Turn(active, &unfinishedLookups);
    for (const auto& p : unfinishedLookups)
      if (p->finished) done(p->index, *p->finished), p->finished.reset();
    for (auto& p : active)
      if (p && p->finished) done(p->index, *p->finished), p.reset();
    std::erase(active, nullptr);
  }
  // A lookup glibc could not cancel still owns its Probe: left to it.
  for (auto& p : unfinishedLookups) {
    const int rc = ::gai_error(&p->request);
    if (rc == EAI_INPROGRESS) p.release();
    if (rc == 0) p->addresses = p->request.ar_result;
  }
}

}  // namespace admin
