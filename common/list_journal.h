// The rebuild journal, LIST.JNL: what a rebuild of the list is about to do,
// so that a rebuild cut short (kill, power cut, full disk, hang-up) is
// finished or undone by whichever program of the door starts next. Two
// programs rebuild the list: the main program's delete and the sysop tool's
// repair (which deletes no board; its journal names position 0, and it
// makes no LIST.OLD and no LIST.BAK).
//
// A rebuild goes in this order, under the list's exclusive lock (steps 0
// to 3 may run under a shared one when it was exclusive before and no
// other node can have taken it since: the delete lets other nodes read
// while it writes LIST.NEW and readies the commit):
//   0. StartRebuild: names the files, removes what a rebuild stopped before
//      its journal left;
//   1. the new list is written whole to LIST.NEW (beside List.dat's target);
//   2. a delete: LIST.OLD becomes a second name of the old list (or a copy);
//   3. StagedCommit::Stage: the journal is written aside, as LISTJNL.NEW,
//      and reaches the disk: the new list's file identity, the deleted
//      board's old position, the advertisement files to remove and the
//      moves to make, in order; the new list is locked;
//   CommitRebuild does the rest, renames and small writes only, so that
//   other nodes wait on the exclusive lock for no disk:
//   4. LISTJNL.NEW is renamed to LIST.JNL;
//   5. LIST.NEW is renamed over List.dat's target: the commit point;
//   6. a delete: LIST.OLD gets the deletion mark and becomes LIST.BAK;
//   7. the removals, then the moves (AD_p to AD_q, q < p, p ascending);
//      the moves are kept as runs, so the journal stays a few lines long;
//   8. the journal is removed.
// A rebuild may also replace the board-state file (common/board_state.h)
// with the list: its new text is written aside as LISTSTA.NEW before step 3,
// the journal names it with its identity, and right after the commit (step
// 5a, before step 6) it is renamed over LIST.STA. Recovery after the commit
// redoes that rename while the aside file is still there; before it, the
// aside file goes with LIST.NEW. So List.dat and LIST.STA always match.
// Advertisement files move only after the commit, so the old list always
// finds every file where it was. Recovery tells the two cases apart by
// whether List.dat is now the file the journal names: before the commit it
// removes LIST.NEW, LIST.OLD and the journal; after it, it redoes steps 6 to
// 8. A journal still aside (LISTJNL.NEW) is a rebuild stopped before its
// journal was in place, and goes with LIST.NEW. Moves are redone from the
// first one not done: with sources ascending and each target below its
// source, the moves done so far are exactly those up to the last one whose
// source is gone.
#ifndef BOARDFOLIO_COMMON_LIST_JOURNAL_H_
#define BOARDFOLIO_COMMON_LIST_JOURNAL_H_

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "door/file_lock.h"
#include "door/replace_file.h"

namespace bbs {

inline constexpr const char* kJournalName = "LIST.JNL";
inline constexpr const char* kBackupName = "LIST.BAK";
inline constexpr const char* kRebuildName = "LIST.NEW";
inline constexpr const char* kBackupAsideName = "LIST.OLD";
// Held exclusive by the one node deleting at a time (see list_lock.h).
inline constexpr const char* kDeleteTurnName = "LIST.LCK";
// The rebuild's own files, which no upload may take as its name. They are
// always spelt as here and never looked up ignoring case: in a directory of
// thousands of advertisement files a case-blind look-up reads it all.
inline constexpr const char* kStateRebuildName = "LISTSTA.NEW";
inline constexpr const char* kJournalAsideName = "LISTJNL.NEW";
inline constexpr const char* kRebuildFileNames[] = {kRebuildName, kBackupAsideName, kJournalName,
                                                    kStateRebuildName, kJournalAsideName};

// A run of moves: `count` files from number `from` up, each moving down by
// `shift` (AD_<n> becomes AD_<n - shift>). A file found under another
// spelling ("ad_7") moves on its own, named in `name`.
struct AdvertMove {
  long from = 0;
  long count = 1;
  long shift = 0;
  std::string name;

  std::string Source(long i) const;  // the i-th file's name, 0 <= i < count
  std::string Target(long i) const;
};

struct RebuildJournal {
  std::string listPath;  // List.dat's target, the file the new list replaces
  std::string newPath;   // the new list before the commit
  dev_t newDevice = 0;   // the new list's identity, kept through the rename
  ino_t newInode = 0;
  long deleted = 0;                   // the deleted board's old position; 0 for none
  std::vector<std::string> removals;  // files that would pair with another board
  std::vector<AdvertMove> moves;      // ascending by source, none overlapping
  // The board-state file that goes into place with the list; both "" when
  // the rebuild leaves it alone (StageStateFile fills them in).
  std::string statePath;     // LIST.STA's target
  std::string stateNewPath;  // its new text before the commit
  dev_t stateDevice = 0;
  ino_t stateInode = 0;
};

// Between steps 1 and 3: writes the board-state file's new text aside and
// names it in the journal, so that the commit puts it in place with the
// list. False with a message when it cannot be written (nothing is staged).
bool StageStateFile(RebuildJournal* journal, const std::string& text, std::string* error);
// The same for a text made as it is written: `write` gives it to the
// replacement part by part (door::FileReplacement::Write) and says whether
// it could.
bool StageStateFile(
    RebuildJournal* journal,
    const std::function<bool(door::FileReplacement& file, std::string* error)>& write,
    std::string* error);
// LIST.STA's real path (links followed) and where its new text is staged.
std::string StateTarget();
std::string NewStatePath();

enum class Finish { kDone, kStopped };

// Step 0: fills in the list's paths and removes a LIST.NEW and a LIST.OLD
// that a rebuild stopped before it wrote its journal left. False with a
// message when one cannot be removed.
bool StartRebuild(RebuildJournal* journal, std::string* error);

enum class Commit {
  kUnchanged,     // nothing was changed: the old list and every file as they were
  kFilesPending,  // the new list is in place, but its files could not all move
                  // yet; the next start moves them
  kDone,
};

// Step 3 and what the commit holds until it is over. The exclusive lock's
// moment is kept to renames: the journal reaches the disk here, before it,
// and the backup the commit replaces and the journal itself are held open,
// so that the kernel frees them when this object goes (after the caller
// lets the list's lock go), not in the rename or the unlink while other
// nodes wait for the lock.
class StagedCommit {
 public:
  StagedCommit() = default;
  ~StagedCommit();
  StagedCommit(const StagedCommit&) = delete;
  StagedCommit& operator=(const StagedCommit&) = delete;

  // With the list's lock held (shared will do, as for steps 0 to 2) and
  // the new list written whole at journal->newPath: writes the journal
  // aside and locks the new list. False with a message when it cannot;
  // nothing is staged then (the caller abandons the rebuild).
  bool Stage(RebuildJournal* journal, std::string* error);
  bool Staged() const { return staged_; }

 private:
  friend Commit CommitRebuild(RebuildJournal* journal, StagedCommit* staged, std::string* error);

  door::FileLock newLock_;  // so that a node arriving after the rename waits for the files
  std::string backup_;      // LIST.BAK as the directory spells it
  int superseded_ = -1;     // the backup the commit replaces, when there is one
  int journal_ = -1;        // the journal written aside
  bool staged_ = false;
};

// Steps 4 to 8 for a staged rebuild (staged here first when it is not):
// with the list's exclusive lock held, puts the new list in place and moves
// the advertisement files. Anything but kDone comes with *error. kUnchanged
// also when the host hung up before the commit; the new list is then
// removed. A hang-up during the moves stops them with kDone: the next start
// makes the rest.
Commit CommitRebuild(RebuildJournal* journal, StagedCommit* staged, std::string* error);
// The same, staged and committed at once, for a rebuild made under the
// exclusive lock throughout.
Commit CommitRebuild(RebuildJournal* journal, std::string* error);

// What a tool says before the reason when its rebuild changed nothing.
inline constexpr const char* kListUnchanged = "List.dat is unchanged: ";
// CommitRebuild for a tool that reports the outcome as a whole: true when
// done; false with kListUnchanged and the reason when nothing changed, or
// with `pending` and the reason when the list is in place but its files move
// at the next start.
bool CommitRebuildOrSay(RebuildJournal* journal, const std::string& pending, std::string* error);

// Writes the journal straight to LIST.JNL, as a rebuild cut short between
// steps 4 and 8 leaves it.
bool WriteJournal(const RebuildJournal& journal, std::string* error);

// Steps 6 to 8 for a committed rebuild; `justCommitted` when no move can
// have been made yet (the rebuild itself, not a recovery). Stops early, leaving the journal for
// the next start, when the host hangs up; kStopped then. False when a step
// failed (the journal stays too).
bool FinishRebuild(const RebuildJournal& journal, bool justCommitted, Finish* finish,
                   std::string* error);

// Undoes an uncommitted rebuild: removes LIST.NEW, LIST.OLD, a staged
// state file and the journal, aside or in place.
void AbandonRebuild(const RebuildJournal& journal);

// With the list's exclusive lock held: finishes or undoes a rebuild a
// journal describes; true at once when there is none. A journal that cannot
// be read is reported and left alone.
bool RecoverRebuild(std::string* error);

// Reads the journal; false with a message when it is not whole.
bool ReadJournal(RebuildJournal* journal, std::string* error);

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_LIST_JOURNAL_H_
