/*
 * Holds the board list and its state lines in memory, finds what has to be sent, and applies
 * received changes. The constructor pairs boards and lines, linked both ways by Board::state and
 * lineBoard_. DropDeleted has to run before Merge, because Apply expects each listed line it
 * changes to have a board. Boards are only flagged as removed and new ones go at the end, so the
 * indexes in the maps, the lines and Outgoing stay valid. Moves, ForEachKept and WriteStateText
 * then give the result for writing out.
 */
#include "share/merge.h"

#include <algorithm>
#include <deque>
#include <map>

#include "common/bbs_address.h"
#include "door/text.h"
#include "share/iso_time.h"

namespace share {
namespace {

using bbs::BoardState;
using bbs::IdentityKey;
using bbs::Standing;

std::string Trimmed(std::string_view field) {
  return bbs::FieldText(field);
}

// As the record holds a name: cut to its 30 characters.
std::string NameKey(const std::string& name) {
  // Received names are cut the same way before the lookup, or a longer one would miss the board
  // stored under its first 30 characters.
  return IdentityKey(name.substr(0, 30));
}

// Empty when the board has no address that parses. The constructor keeps empty keys out of
// localAddresses_, so in Add such a board matches nothing.
std::string AddressKey(const bbs::BbsRecord& r) {
  bbs::InternetAddress a;
  std::string ignored;
  if (!bbs::HasAddress(r) || !bbs::ParseAddress(bbs::AddressText(r), &a, &ignored)) return "";
  return door::Lower(a.host) + ":" + std::to_string(a.EffectivePort());
}

// One second after `iso`, or `now` when that is later: a change sent
// always has a later time than the one before it.
std::string After(const std::string& iso, std::time_t now) {
  std::time_t last = 0;
  // An unreadable time counts as no earlier change. With equal times the second is added: last
  // 10:00:00 and now 10:00:00 give 10:00:01.
  if (!ParseIso(iso, &last) || last < now) return IsoTime(now);
  return IsoTime(last + 1);
}

}  // namespace

Directory::Directory(std::vector<bbs::BbsRecord> records, std::vector<BoardState> states)
    : states_(std::move(states)) {
  // Listed lines by name and creator, waiting for their boards. Boards that share both take the
  // lines in file order, one each: with two such lines and three boards, the third board stays
  // without a line.
  std::map<std::string, std::deque<long>> listed;
  for (long i = 0; i < static_cast<long>(states_.size()); ++i) {
    statesByName_.emplace(IdentityKey(states_[i].name), i);
    if (states_[i].standing == Standing::kListed)
      listed[IdentityKey(states_[i].name) + "\t" + IdentityKey(states_[i].creator)].push_back(i);
  }
  lineBoard_.assign(states_.size(), -1);
  for (std::size_t i = 0; i < records.size(); ++i) {
    Board b;
    b.record = records[i];
    b.oldPosition = static_cast<long>(i + 1);
    auto found = listed.find(IdentityKey(b.record.BbsName.view()) + "\t" +
                             IdentityKey(b.record.Owner.view()));
    if (found != listed.end() && !found->second.empty()) {
      b.state = found->second.front();
      found->second.pop_front();
      lineBoard_[b.state] = static_cast<long>(i);
    }
    boardsByName_.emplace(IdentityKey(b.record.BbsName.view()), static_cast<long>(i));
    boards_.push_back(b);
  }
  count_ = static_cast<long>(boards_.size());
  // Needs the pairing above, since IsReceivedBoard looks at the board's line. When two local
  // boards share an address, emplace keeps the first.
  for (long i = 0; i < count_; ++i)
    if (!IsReceivedBoard(i))
      if (std::string key = AddressKey(boards_[i].record); !key.empty())
        localAddresses_.emplace(key, i);
}

void Directory::Reserve(std::size_t more) {
  boards_.reserve(boards_.size() + more);
  states_.reserve(states_.size() + more);
  lineBoard_.reserve(lineBoard_.size() + more);
  boardsByName_.reserve(boardsByName_.size() + more);
  statesByName_.reserve(statesByName_.size() + more);
}

bool Directory::IsReceivedBoard(long i) const {
  return boards_[i].state >= 0 && bbs::IsReceived(states_[boards_[i].state]);
}

std::vector<std::string> Directory::DropDeleted() {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < states_.size(); ++i) {
    BoardState& s = states_[i];
    // The constructor found no board for this listed line, so the board has left the list since
    // the line was written. Lines already deleted or dropped are passed over.
    if (!bbs::IsReceived(s) || s.standing != Standing::kListed || lineBoard_[i] >= 0) continue;
    s.standing = Standing::kDropped;
    statesChanged_ = true;
    names.push_back(s.name);
  }
  return names;
}

std::vector<Outgoing> Directory::LocalChanges(std::time_t now) const {
  std::vector<Outgoing> out;
  const std::string iso = IsoTime(now);
  for (long i = 0; i < static_cast<long>(boards_.size()); ++i) {
    const Board& b = boards_[i];
    if (b.removed || IsReceivedBoard(i)) continue;
    const BoardState* s = b.state >= 0 ? &states_[b.state] : nullptr;
    // The record is still what was last sent.
    if (s && s->digest == bbs::RecordDigest(b.record)) continue;
    out.push_back({ChangeKind::kEntry, i, b.state, Trimmed(b.record.BbsName.view()),
                   Trimmed(b.record.Owner.view()), s && !s->created.empty() ? s->created : iso,
                   s ? After(s->updated, now) : iso});
  }
  for (long i = 0; i < static_cast<long>(states_.size()); ++i) {
    const BoardState& s = states_[i];
    // The opposite case: a line still listed for a board made here that is no longer in the list.
    if (bbs::IsReceived(s) || s.standing != Standing::kListed || lineBoard_[i] >= 0) continue;
    out.push_back(
        {ChangeKind::kRemove, -1, i, s.name, s.creator, s.created, After(s.updated, now)});
  }
  return out;
}

// Takes what LocalChanges returned for this same Directory, as the board and state numbers are
// indexes into its vectors.
void Directory::MarkSent(const std::vector<Outgoing>& sent) {
  for (const Outgoing& o : sent) {
    statesChanged_ = true;
    if (o.kind == ChangeKind::kRemove) {
      states_[o.state].standing = Standing::kDeleted;  // left out of States()
      states_[o.state].updated = o.updated;
      continue;
    }
    Board& b = boards_[o.board];
    if (b.state < 0) {
      BoardState s;
      s.name = o.name;
      s.creator = o.creator;
      b.state = static_cast<long>(states_.size());
      states_.push_back(s);
      lineBoard_.push_back(o.board);
      statesByName_.emplace(IdentityKey(s.name), b.state);
    }
    // Taken only after the push_back above, which may move the vector's elements and leave an
    // earlier reference dangling.
    BoardState& s = states_[b.state];
    s.digest = bbs::RecordDigest(b.record);
    s.created = o.created;
    s.updated = o.updated;
  }
}

// Looks for the line with the same name, creator and origin. Failing that, it returns another
// received line of that name, a listed one if there is one, so that Merge can say whose board it
// is. -1 when the name has no received line.
long Directory::FindReceived(const std::string& key, const BoardChange& c) const {
  long first = -1;
  auto [from, to] = statesByName_.equal_range(key);
  for (auto it = from; it != to; ++it) {
    const BoardState& s = states_[it->second];
    if (!bbs::IsReceived(s)) continue;
    if (IdentityKey(s.creator) == IdentityKey(c.creator) && s.origin == c.origin.Text())
      return it->second;
    if (first < 0 || s.standing == Standing::kListed) first = it->second;
  }
  return first;
}

long Directory::FindLocalBoard(const std::string& key) const {
  auto [from, to] = boardsByName_.equal_range(key);
  for (auto it = from; it != to; ++it)
    if (!boards_[it->second].removed && !IsReceivedBoard(it->second)) return it->second;
  return -1;
}

Outcome Directory::Merge(BoardChange c, const FtnAddress& self, std::string* why) {
  // The order of the checks matters: own messages first, then names of boards made here, and only
  // then the received lines.
  if (c.origin == self) return *why = "sent from here", Outcome::kIgnored;
  const std::string key = NameKey(c.name);
  if (FindLocalBoard(key) >= 0)
    return *why = "a board made here has this name; it stays", Outcome::kRefused;
  const long line = FindReceived(key, c);
  if (line < 0) {
    if (c.kind == ChangeKind::kEntry) return Add(c, -1, key, why);
    // A delete before its entry: kept, so that the older entry stays out.
    states_.push_back(BoardState{});
    lineBoard_.push_back(-1);
    statesByName_.emplace(key, static_cast<long>(states_.size() - 1));
    PutState(static_cast<long>(states_.size() - 1), c, Standing::kDeleted);
    return *why = "no such board here", Outcome::kIgnored;
  }
  const BoardState& s = states_[line];
  // FindReceived falls back to a line of another owner, so ownership is checked again before
  // anything changes.
  if (IdentityKey(s.creator) != IdentityKey(c.creator) || s.origin != c.origin.Text())
    return *why = c.creator + " at " + c.origin.Text() + " did not create it (" + s.creator +
                  " at " + s.origin + " did)",
           Outcome::kRefused;
  return Apply(line, c, why);
}

Outcome Directory::Apply(long line, BoardChange& c, std::string* why) {
  BoardState& s = states_[line];
  // Compared as text, which follows the order of time as long as both are in IsoTime's fixed-width
  // form.
  const int order = c.updated.compare(s.updated);
  const bool remove = c.kind == ChangeKind::kRemove;
  // At equal times an entry is ignored, so the same message read twice changes nothing. A delete
  // still goes through, but only while the board is listed.
  if (order < 0 || (order == 0 && (!remove || s.standing != Standing::kListed)))
    return *why = "not newer than " + s.updated, Outcome::kIgnored;
  // Only the time moves on, so older messages are still recognised as old.
  if (s.standing == Standing::kDropped) {
    s.updated = c.updated;
    statesChanged_ = true;
    return *why = "deleted here by the sysop; it stays out", Outcome::kIgnored;
  }
  if (remove) {
    const bool listed = s.standing == Standing::kListed;
    if (listed) {
      // The entry stays in boards_; erasing it would shift the indexes kept elsewhere. count_ is
      // what tracks the boards still in the list.
      boards_[lineBoard_[line]].removed = true;
      lineBoard_[line] = -1;
      --count_;
      listChanged_ = true;
    }
    s.standing = Standing::kDeleted;
    s.updated = c.updated;
    statesChanged_ = true;
    return listed ? Outcome::kRemoved : (*why = "already deleted", Outcome::kIgnored);
  }
  // The deleted line is used again for the new board. Its name is already in statesByName_, so no
  // key is needed.
  if (s.standing == Standing::kDeleted) return Add(c, line, "", why);
  Board& b = boards_[lineBoard_[line]];
  // The received record replaces everything except the number this list gave the board.
  const int number = b.record.RecordNumber;
  b.record = c.record;
  b.record.RecordNumber = number;
  listChanged_ = true;
  PutState(line, c, Standing::kListed);
  return Outcome::kChanged;
}

// Both refusals come before any change, so a refused entry leaves the list as it was, and a
// deleted line stays deleted. A negative line asks for a new one.
Outcome Directory::Add(BoardChange& c, long line, const std::string& key, std::string* why) {
  if (!localAddresses_.empty()) {
    auto local = localAddresses_.find(AddressKey(c.record));
    if (local != localAddresses_.end() && !boards_[local->second].removed)
      return *why = "it has the address of " +
                    Trimmed(boards_[local->second].record.BbsName.view()) +
                    ", made here; that one stays",
             Outcome::kRefused;
  }
  // Counts the boards still in the list, not boards_.size(), which includes removed ones.
  if (count_ >= kMaxBoards) return *why = "the list already holds 32,767 boards", Outcome::kRefused;
  if (line < 0) {
    line = static_cast<long>(states_.size());
    states_.emplace_back();
    lineBoard_.push_back(-1);
    statesByName_.emplace(key, line);
  }
  const long board = static_cast<long>(boards_.size());
  // oldPosition stays 0, which tells Moves that this board was not in the file as read.
  Board& b = boards_.emplace_back();
  b.record = c.record;
  b.state = line;
  lineBoard_[line] = board;
  boardsByName_.emplace(IdentityKey(b.record.BbsName.view()), board);
  ++count_;
  listChanged_ = true;
  PutState(line, c, Standing::kListed);
  return Outcome::kAdded;
}

// Moves the entry's JSON out of the change, so callers use c.record before this and do not need
// c.sbl after it. A delete leaves the digest and the JSON of the line alone.
void Directory::PutState(long line, BoardChange& c, Standing standing) {
  BoardState& s = states_[line];
  s.name = c.kind == ChangeKind::kEntry ? Trimmed(c.record.BbsName.view()) : c.name.substr(0, 30);
  s.creator = c.creator;
  s.origin = c.origin.Text();
  // A change without this text keeps the one stored earlier.
  if (!c.originText.empty()) s.originLine = c.originText;
  s.standing = standing;
  s.updated = c.updated;
  // An entry sets the creation time; a delete fills it in only when the line has none.
  if (s.created.empty() || c.kind == ChangeKind::kEntry) s.created = c.created;
  if (c.kind == ChangeKind::kEntry) {
    s.digest = bbs::RecordDigest(c.record);
    s.sbl = std::move(c.sbl);
  }
  statesChanged_ = true;
}

void Directory::ForEachKept(const std::function<void(long, const Board&)>& each) const {
  long position = 0;
  for (const Board& b : boards_)
    if (!b.removed) each(++position, b);
}

// Compares each old position with the one counted now. With three boards and the second removed,
// oldCount is 3, firstDrop is 2, and the third is listed as moved from 3 to 2.
bbs::ListMoves Directory::Moves() const {
  bbs::ListMoves moves;
  long position = 0;
  for (const Board& b : boards_) {
    if (!b.removed) ++position;
    if (b.oldPosition == 0) continue;  // received now, at the end
    // Old boards come in rising order, so the last one seen leaves the old total here.
    moves.oldCount = b.oldPosition;
    if (b.removed) {
      if (moves.firstDrop == 0) moves.firstDrop = b.oldPosition;
    } else if (position != b.oldPosition) {
      moves.movedFrom.push_back(b.oldPosition);
      moves.movedTo.push_back(position);
    }
  }
  return moves;
}

bool Directory::WriteStateText(door::FileReplacement& file, std::string* error) const {
  std::string part;
  for (const BoardState& s : states_) {
    // The same choice as in States(): a deleted line is kept only for a received board. Change
    // both together.
    if (!bbs::IsReceived(s) && s.standing == Standing::kDeleted) continue;
    bbs::AppendStateLine(s, &part);
    part += '\n';
    if (part.size() < kWritePart) continue;
    if (!file.Write(part, error)) return false;
    part.clear();
  }
  // Writes what is left after the last full part. This may be an empty string, as when no line is
  // kept.
  return file.Write(part, error);
}

std::vector<Board> Directory::Boards() const {
  std::vector<Board> out;
  out.reserve(count_);
  for (const Board& b : boards_) {
    if (b.removed) continue;
    out.push_back(b);
    // The copy was just added, so its size is its position counted from 1; the records in boards_
    // keep their own numbers.
    out.back().record.RecordNumber = static_cast<int>(out.size());
  }
  return out;
}

std::vector<BoardState> Directory::States() const {
  std::vector<BoardState> out;
  out.reserve(states_.size());
  for (const BoardState& s : states_)
    if (bbs::IsReceived(s) || s.standing != Standing::kDeleted) out.push_back(s);
  return out;
}

}  // namespace share
