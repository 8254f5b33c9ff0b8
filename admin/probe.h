// The sysop tool's probe: which boards answer at their internet address.
// A board answers when a TCP connection to it is made and it sends
// something (telnet negotiation, a banner, SSH's "SSH-" line) within the
// timeout. Nothing is ever sent to a board: the first byte that arrives is
// its answer, and the connection is closed at once.
//
// Many boards are probed at once from one thread: non-blocking connects
// and reads under one poll(), host names looked up by getaddrinfo_a, at
// most `parallel` boards in hand at any moment. Each board's timeout runs
// from its own start and covers the name lookup, the connection and the
// greeting; a host with several addresses has them tried in turn within it.
#ifndef BOARDFOLIO_ADMIN_PROBE_H_
#define BOARDFOLIO_ADMIN_PROBE_H_

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace admin {

inline constexpr int kDefaultParallel = 32;
inline constexpr int kMostParallel = 1024;
inline constexpr std::chrono::milliseconds kDefaultProbeTimeout{5000};

struct ProbeTarget {
  std::string host;  // a name, an IPv4 or an IPv6 address (no brackets)
  int port = 0;
};

enum class ProbeResult {
  kAnswers,
  kRefused,     // "connection refused"
  kNoGreeting,  // connected, then silence until the timeout, or a hang-up
  kTimedOut,    // no connection within the timeout
  kNoSuchHost,  // the name has no address
  kFailed,      // anything else: the reason says what
};

struct ProbeOutcome {
  ProbeResult result = ProbeResult::kFailed;
  // "" when it answers; else "connection refused", "no greeting", "timed
  // out", "no such host" or what the system said ("network is unreachable").
  std::string reason;
};

// Probes every target; `done(index, outcome)` is called as each finishes,
// in no particular order. parallel is from 1 to kMostParallel, and no more
// than the descriptors the process may open leave room for.
void ProbeAll(const std::vector<ProbeTarget>& targets, int parallel,
              std::chrono::milliseconds timeout,
              const std::function<void(std::size_t, const ProbeOutcome&)>& done);

}  // namespace admin

#endif  // BOARDFOLIO_ADMIN_PROBE_H_
