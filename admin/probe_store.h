// The probe's results in the board-state file (common/board_state.h), and
// what reads them back: the exports, show, list --stale and prune --stale.
//
// After every board of a probe is done, the results go in under the list's
// exclusive lock, taken only for that write (never while the probe waits
// on the network): the list is read again there, so a board deleted or
// renamed meanwhile gets no result, and each board's line is found by its
// identity (name and creator), made when the board has none yet (an
// unsent local board's line: no digest, "created" the probe's time). A
// line the file holds that cannot be read stops the write, so that no
// line is lost; bfolio-admin verify names it.
//
// A board is stale after DAYS when it has an address, its last probe
// failed, and it has not answered for DAYS: its last answer is older, or
// it never answered and its line is older. A board without an address, or
// never probed, is never stale.
#ifndef BOARDFOLIO_ADMIN_PROBE_STORE_H_
#define BOARDFOLIO_ADMIN_PROBE_STORE_H_

#include <ctime>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "admin/listed_board.h"
#include "admin/probe_command.h"
#include "common/board_state.h"

namespace admin {

// For each board of `boards`, its state line's results (nullopt for none),
// and the state line's "created" in *created when given.
bool ReadProbeResults(const std::vector<Listed>& boards,
                      std::vector<std::optional<bbs::ProbeResult>>* results, std::string* error,
                      std::vector<std::string>* created = nullptr);

// The results of every listed line of the file, by board identity.
class ProbeIndex {
 public:
  bool Read(std::string* error);
  // The board's results, nullptr for none.
  const bbs::ProbeResult* Find(const bbs::BbsRecord& board) const;

 private:
  std::unordered_map<std::string, bbs::ProbeResult> byIdentity_;
};

// Stores the results of a probe of `boards`; takes the list's lock.
bool StoreProbeResults(const std::vector<Listed>& boards, const std::vector<BoardProbe>& probes,
                       std::string* error);

// See above; `created` is the board's state line's, "" for none.
bool IsStale(const bbs::BbsRecord& board, const std::optional<bbs::ProbeResult>& probe,
             const std::string& created, int days, std::time_t now);

}  // namespace admin

#endif  // BOARDFOLIO_ADMIN_PROBE_STORE_H_
