// One exchange of the shared directory (bfolio-admin share), run in the
// door directory under the list's exclusive lock:
//   1. the boards made here that changed since the last exchange go out as
//      one packet in the tosser's inbound (kept queued, and sent by the
//      next run, while that cannot be written);
//   2. what the tosser left in the point's folder is taken under its busy
//      flag and merged (share/merge.h);
//   3. the new List.dat and LIST.STA go into place together through the
//      rebuild journal, advertisement files moving with their boards;
//   4. only then are the taken packets and lists removed, and any packet
//      with something refused in it is moved to bad/ for the sysop.
// A kill at any moment leaves the list and its state matching; what was
// not yet merged is taken again by the next run (merging it twice changes
// nothing), and what was not yet marked as sent is sent again.
#ifndef BOARDFOLIO_SHARE_EXCHANGE_H_
#define BOARDFOLIO_SHARE_EXCHANGE_H_

#include <ctime>
#include <string>
#include <vector>

#include "share/ftn_config.h"

namespace share {

inline constexpr const char* kBadFolder = "bad";

struct ExchangeReport {
  int sent = 0;
  int packets = 0, badPackets = 0;
  int added = 0, changed = 0, removed = 0, refused = 0, dropped = 0;
  std::vector<std::string> lines;  // for the sysop, one line each
};

// False with *error when something could not be done (the report says
// what was); bad input is no error: it is logged and reported.
bool Exchange(const FtnConfig& config, std::time_t now, ExchangeReport* report, std::string* error);

}  // namespace share

#endif  // BOARDFOLIO_SHARE_EXCHANGE_H_
