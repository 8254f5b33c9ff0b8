// The sysop tool's probe: a TCP connection to each board's internet
// address, to see which boards answer. Nothing is sent; the connection is
// closed as soon as it is made.
#ifndef BOARDFOLIO_ADMIN_PROBE_H_
#define BOARDFOLIO_ADMIN_PROBE_H_

#include <chrono>
#include <string>

namespace admin {

// Connects to host:port within `timeout` (name lookup included). True when
// the connection was made; else *why says what happened ("connection
// refused", "no answer within 2 s", "no such host").
bool ProbeAddress(const std::string& host, int port, std::chrono::milliseconds timeout,
                  std::string* why);

}  // namespace admin

#endif  // BOARDFOLIO_ADMIN_PROBE_H_
