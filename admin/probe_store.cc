// Probe results by board identity.
#include "admin/probe_store.h"

#include <unordered_map>

#include "common/bbs_address.h"
#include "common/last_answered.h"
#include "common/list_lock.h"
#include "common/list_walk.h"
#include "door/file_lock.h"
#include "door/text.h"

namespace admin {
namespace {

// The newline keeps the two parts apart. Without it, parts "AB" and "C" would make the same key as
// "A" and "BC", and two boards would share one result.
std::string Identity(std::string_view name, std::string_view creator) {
  return bbs::IdentityKey(name) + '\n' + bbs::IdentityKey(creator);
}

std::string Identity(const bbs::BbsRecord& r) {
  return Identity(r.BbsName.view(), r.Owner.view());
}

std::string StatePath() {
  return bbs::kStateName;
}

// A result into a board's results.
void Count(const BoardProbe& probe, bbs::ProbeResult* result) {
  // Every probe counts as an attempt, but only the fields of its own outcome are overwritten. A
  // success leaves the last failure's time and reason in place, so IsStale has to compare the two
  // times to know which came last.
  ++result->attempts;
  if (probe.outcome.result == ProbeResult::kAnswers) {
    ++result->successes;
    result->lastAnswered = probe.when;
  } else {
    result->lastFailure = probe.when;
    result->failureReason = probe.outcome.reason;
  }
}

// The map serves as a set: its bool is not read, and a second board of the same identity changes
// nothing. StoreProbeResults calls this after taking the lock, so the identities are those of the
// list as it stands at the write.
bool CurrentIdentities(std::unordered_map<std::string, bool>* present, std::string* error) {
  bbs::ListFile list;
  return list.Open(error) && bbs::ForEachBoard(
                                 list,
                                 [present](long, const bbs::BbsRecord& r) {
                                   present->emplace(Identity(r), true);
                                   return bbs::Walk::kGoOn;
                                 },
                                 error);
}

}  // namespace

bool ReadProbeResults(const std::vector<Listed>& boards,
                      std::vector<std::optional<bbs::ProbeResult>>* results, std::string* error,
                      std::vector<std::string>* created) {
  struct Found {
    std::optional<bbs::ProbeResult> probe;
    std::string created;
  };
  std::unordered_map<std::string, Found> byIdentity;  // the first listed line of each board
  const bool read = bbs::ForEachState(
      StatePath(),
      [&](const bbs::BoardState& s) {
        if (s.standing == bbs::Standing::kListed)
          byIdentity.try_emplace(Identity(s.name, s.creator), Found{s.probe, s.created});
        return true;
      },
      error);
  if (!read) return false;
  results->assign(boards.size(), std::nullopt);
  if (created) created->assign(boards.size(), "");
  // A board without a line keeps the nullopt and "" assigned above. When no listed line was read,
  // the loop ends at once and no identity is built.
  for (std::size_t k = 0; k < boards.size() && !byIdentity.empty(); ++k) {
    const auto at = byIdentity.find(Identity(boards[k].record));
    if (at == byIdentity.end()) continue;
    (*results)[k] = at->second.probe;
    if (created) (*created)[k] = at->second.created;
  }
  return true;
}

bool ProbeIndex::Read(std::string* error) {
  // A line without results is passed over here, so a later line of the same identity that has some
  // is used. ReadProbeResults differs: there the first listed line decides, even when it has none.
  // A second Read adds to the map and replaces nothing.
  return bbs::ForEachState(
      StatePath(),
      [this](const bbs::BoardState& s) {
        if (s.standing == bbs::Standing::kListed && s.probe)
          byIdentity_.try_emplace(Identity(s.name, s.creator), *s.probe);
        return true;
      },
      error);
}

const bbs::ProbeResult* ProbeIndex::Find(const bbs::BbsRecord& board) const {
  if (byIdentity_.empty()) return nullptr;
  const auto at = byIdentity_.find(Identity(board));
  // The pointer leads into the map and lives only as long as this index does.
  return at == byIdentity_.end() ? nullptr : &at->second;
}

bool StoreProbeResults(const std::vector<Listed>& boards, const std::vector<BoardProbe>& probes,
                       std::string* error) {
  // With nothing probed, neither the lock is taken nor the file rewritten.
  if (probes.empty()) return true;
  door::FileLock lock;
  if (!bbs::LockList(door::LockKind::kExclusive, &lock, error)) return false;
  std::unordered_map<std::string, bool> present;
  std::vector<bbs::BoardState> states;
  std::vector<std::string> skipped;
  if (!CurrentIdentities(&present, error) ||
      !bbs::ReadStates(StatePath(), &states, error, &skipped))
    return false;
  if (!skipped.empty()) {
    *error = skipped[0] + "; the probe's results are not stored, so that no line is lost";
    return false;
  }
  // Places in `states` are kept rather than pointers, because adding a line below may move the
  // whole vector.
  std::unordered_map<std::string, std::size_t> lineOf;
  for (std::size_t k = 0; k < states.size(); ++k)
    if (states[k].standing == bbs::Standing::kListed)
      lineOf.try_emplace(Identity(states[k].name, states[k].creator), k);
  for (const BoardProbe& probe : probes) {
    const bbs::BbsRecord& r = boards[probe.position].record;
    const std::string identity = Identity(r);
    if (!present.count(identity)) continue;  // deleted or changed while probed
    // The size before the push is the place the new line will get: with 3 lines the new one is
    // entered as 3, then pushed to states[3]. A later probe of the same identity finds it there
    // and counts on it.
    auto [at, fresh] = lineOf.try_emplace(identity, states.size());
    if (fresh) {
      bbs::BoardState made;
      made.name = door::TrimText(r.BbsName.view());
      made.creator = door::TrimText(r.Owner.view());
      made.created = probe.when;
      states.push_back(made);
    }
    // Taken only after the push above, which could leave an earlier reference dangling.
    bbs::BoardState& state = states[at->second];
    if (!state.probe) state.probe = bbs::ProbeResult{};
    Count(probe, &*state.probe);
  }
  return bbs::WriteStates(StatePath(), states, error);
}

bool IsStale(const bbs::BbsRecord& board, const std::optional<bbs::ProbeResult>& probe,
             const std::string& created, int days, std::time_t now) {
  if (!bbs::HasAddress(board) || !probe || probe->lastFailure.empty()) return false;
  std::time_t failed = 0, answered = 0, since = 0;
  if (!bbs::ParseIsoTime(probe->lastFailure, &failed)) return false;
  // A last answer that does not parse, such as "", counts as never answered.
  const bool everAnswered = bbs::ParseIsoTime(probe->lastAnswered, &answered);
  if (everAnswered && answered >= failed) return false;  // the last probe found it
  // The age runs from the last answer, or from the line's creation when there was none. A creation
  // time that does not parse gives no age, so the board is not stale.
  if (!(everAnswered ? (since = answered, true) : bbs::ParseIsoTime(created, &since))) return false;
  // With 30 days the limit is 2592000 seconds, and an age of exactly that is stale. The cast comes
  // before the product because 36500 days make 3153600000 seconds, more than a 32-bit int holds.
  return now - since >= static_cast<std::time_t>(days) * 86400;
}

}  // namespace admin
