// The shared directory's rules, applied to the list and its state file held
// in memory (common/board_state.h):
//
// - A board belongs to the system where it was made (its origin) and to
//   its creator there; only messages from that creator at that address
//   change or delete it. A received message about a board made here, or
//   about a board of another creator or system, is refused.
// - A change is applied only when it is newer than the last one merged
//   (its "updated" time); a delete at the same time as an edit wins. A
//   delete leaves a tombstone ("deleted"), so that an older entry arriving
//   later does not bring the board back; a later entry does.
// - A new board that names a board made here, or has the internet address
//   of one, is not doubled: the board made here stays.
// - A received board that the sysop deleted here becomes "dropped": later
//   changes from its origin keep it out, and nothing about it travels.
// - Boards made here are sent when they have no state line yet (the first
//   exchange announces them all) or their record no longer has the digest
//   last sent; a line of a board made here whose board is gone sends a
//   delete. Received boards are never sent on.
#ifndef BOARDFOLIO_SHARE_MERGE_H_
#define BOARDFOLIO_SHARE_MERGE_H_

#include <ctime>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/advert_files.h"
#include "common/bbs_record.h"
#include "common/board_state.h"
#include "door/replace_file.h"
#include "share/ftn_address.h"
#include "share/sbl_entry.h"

namespace share {

// The list can hold no more boards than its 16-bit record numbers count.
inline constexpr long kMaxBoards = 32767;
// The files a merge writes go out in parts of about this size.
inline constexpr std::size_t kWritePart = 256 * 1024;

struct Board {
  bbs::BbsRecord record{};
  long oldPosition = 0;  // its position in List.dat as read, 0 for a new one
  long state = -1;       // its line in Directory::states, -1 for none
  bool removed = false;
};

// A change made here, to send.
struct Outgoing {
  ChangeKind kind = ChangeKind::kEntry;
  long board = -1;  // kEntry: the board
  long state = -1;  // its line, -1 for a board never sent
  std::string name, creator, created, updated;
};

enum class Outcome { kAdded, kChanged, kRemoved, kIgnored, kRefused };

class Directory {
 public:
  // Takes List.dat's boards (in order) and LIST.STA's lines, and pairs them.
  Directory(std::vector<bbs::BbsRecord> boards, std::vector<bbs::BoardState> states);

  // Room for `more` boards and lines, before many merges.
  void Reserve(std::size_t more);
  // Received boards the sysop deleted here become dropped; their names.
  std::vector<std::string> DropDeleted();
  // What was changed here since the last exchange, with its times (`now`).
  std::vector<Outgoing> LocalChanges(std::time_t now) const;
  // Records that the changes went out.
  void MarkSent(const std::vector<Outgoing>& sent);

  // Applies one received change; *why says what was done or refused.
  Outcome Merge(BoardChange change, const FtnAddress& self, std::string* why);

  // Each board the list now holds, with its new position (1, 2, ...), in
  // order; the record keeps its old RecordNumber.
  void ForEachKept(const std::function<void(long position, const Board& board)>& each) const;
  // What the merge did to List.dat's records as read: the boards dropped
  // and those that moved down, for their advertisement files.
  bbs::ListMoves Moves() const;
  // Writes LIST.STA's new text, the lines States() gives, in parts of
  // about kWritePart bytes.
  bool WriteStateText(door::FileReplacement& file, std::string* error) const;
  // The list as it now is, numbered by position, and its lines.
  std::vector<Board> Boards() const;
  // The lines to keep (a board made here and deleted needs none).
  std::vector<bbs::BoardState> States() const;
  const Board& BoardAt(long i) const { return boards_[i]; }
  long Count() const { return count_; }
  bool ListChanged() const { return listChanged_; }
  bool StatesChanged() const { return statesChanged_; }

 private:
  long FindReceived(const std::string& nameKey, const BoardChange& change) const;
  long FindLocalBoard(const std::string& nameKey) const;
  bool IsReceivedBoard(long board) const;
  Outcome Apply(long line, BoardChange& change, std::string* why);
  // `nameKey` is the change's NameKey, needed only for a new line (line < 0).
  Outcome Add(BoardChange& change, long line, const std::string& nameKey, std::string* why);
  // Takes the change's entry JSON.
  void PutState(long line, BoardChange& change, bbs::Standing standing);

  std::vector<Board> boards_;
  std::vector<bbs::BoardState> states_;
  // Names (IdentityKey) to their boards and lines.
  std::unordered_multimap<std::string, long> boardsByName_, statesByName_;
  std::unordered_map<std::string, long> localAddresses_;  // host:port of boards made here
  std::vector<long> lineBoard_;                           // each line's board, -1 for none
  long count_ = 0;                                        // boards in the list
  bool listChanged_ = false, statesChanged_ = false;
};

}  // namespace share

#endif  // BOARDFOLIO_SHARE_MERGE_H_
