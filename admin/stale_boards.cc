// Stale boards from the probe's results.
#include "admin/stale_boards.h"

#include <cstdlib>

#include "admin/probe_store.h"
#include "common/bbs_address.h"
#include "common/last_answered.h"
#include "door/cp437.h"
#include "door/text.h"
#include "door/verbatim.h"

namespace admin {

bool ReadStaleDays(const std::string& typed, int* days, std::string* error) {
  char* end = nullptr;
  const long n = std::strtol(typed.c_str(), &end, 10);
  // "30d" stops at the d and is refused. A number too large for a long comes back as the largest
  // long, which is over the limit as well.
  if (typed.empty() || *end != '\0' || n < 1 || n > kMostStaleDays) {
    *error = "--stale \"" + typed + "\" is not a number of days from 1 to " +
             std::to_string(kMostStaleDays);
    return false;
  }
  *days = static_cast<int>(n);
  return true;
}

bool FindStaleBoards(const std::vector<Listed>& boards, int days, std::time_t now,
                     std::vector<StaleBoard>* stale, std::string* error) {
  std::vector<std::optional<bbs::ProbeResult>> probes;
  std::vector<std::string> created;
  if (!ReadProbeResults(boards, &probes, error, &created)) return false;
  for (std::size_t k = 0; k < boards.size(); ++k) {
    const bbs::BbsRecord& r = boards[k].record;
    // A board that passes has results, since IsStale is false without them; that is what allows
    // *probes[k] below.
    if (!IsStale(r, probes[k], created[k], days, now)) continue;
    std::string n = std::to_string(boards[k].position);
    // 12 gets three blanks. The test for the length is needed because the unsigned difference
    // would wrap for a number of six digits.
    n.insert(0, n.size() < 5 ? 5 - n.size() : 0, ' ');
    const auto shown = [](std::string_view cp437) {
      return door::Cp437ToUtf8(door::VerbatimShown(door::TrimText(cp437)));
    };
    // The index is kept so that Prune can get back to the board's record and position.
    stale->push_back({k, n + "  " + shown(r.BbsName.view()) + "  " + shown(bbs::AddressText(r)) +
                             "  last answered " + bbs::LastAnsweredText(*probes[k], now)});
  }
  return true;
}

}  // namespace admin
