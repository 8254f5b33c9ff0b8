// The delete's rebuild journal, LIST.JNL: what a rebuild is about to do, so
// that a rebuild cut short (kill, power cut, full disk, hang-up) is finished
// or undone by whichever program of the door starts next.
//
// A rebuild goes in this order, all under the list's exclusive lock:
//   1. the new list is written whole to LIST.NEW (beside List.dat's target);
//   2. LIST.OLD becomes a second name of the old list (or a copy of it);
//   3. the journal is written (aside, then renamed into place): the new
//      list's file identity, the deleted board's old position, the
//      advertisement files to remove and the moves to make, in order;
//   4. LIST.NEW is renamed over List.dat's target: the commit point;
//   5. LIST.OLD gets the deletion mark and becomes LIST.BAK;
//   6. the removals, then the moves (AD_p to AD_q, q < p, p ascending);
//      the moves are kept as runs, so the journal stays a few lines long;
//   7. the journal is removed.
// Advertisement files move only after the commit, so the old list always
// finds every file where it was. Recovery tells the two cases apart by
// whether List.dat is now the file the journal names: before the commit it
// removes LIST.NEW, LIST.OLD and the journal; after it, it redoes steps 5 to
// 7. Moves are redone from the first one not done: with sources ascending
// and each target below its source, the moves done so far are exactly those
// up to the last one whose source is gone.
#ifndef BOARDFOLIO_COMMON_LIST_JOURNAL_H_
#define BOARDFOLIO_COMMON_LIST_JOURNAL_H_

#include <sys/types.h>

#include <string>
#include <vector>

namespace bbs {

inline constexpr const char* kJournalName = "LIST.JNL";
inline constexpr const char* kBackupName = "LIST.BAK";
inline constexpr const char* kRebuildName = "LIST.NEW";
inline constexpr const char* kBackupAsideName = "LIST.OLD";
// The rebuild's own files, which no upload may take as its name. They are
// always spelt as here and never looked up ignoring case: in a directory of
// thousands of advertisement files a case-blind look-up reads it all.
inline constexpr const char* kRebuildFileNames[] = {kRebuildName, kBackupAsideName, kJournalName};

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
  long deleted = 0;                   // the deleted board's old position
  std::vector<std::string> removals;  // files that would pair with another board
  std::vector<AdvertMove> moves;      // ascending by source, none overlapping
};

enum class Finish { kDone, kStopped };

// Writes the journal (step 3).
bool WriteJournal(const RebuildJournal& journal, std::string* error);

// Steps 5 to 7 for a committed rebuild; `justCommitted` when no move can
// have been made yet (the rebuild itself, not a recovery). Stops early, leaving the journal for
// the next start, when the host hangs up; kStopped then. False when a step
// failed (the journal stays too).
bool FinishRebuild(const RebuildJournal& journal, bool justCommitted, Finish* finish,
                   std::string* error);

// Undoes an uncommitted rebuild: removes LIST.NEW, LIST.OLD and the journal.
void AbandonRebuild(const RebuildJournal& journal);

// With the list's exclusive lock held: finishes or undoes a rebuild a
// journal describes; true at once when there is none. A journal that cannot
// be read is reported and left alone.
bool RecoverRebuild(std::string* error);

// Reads the journal; false with a message when it is not whole.
bool ReadJournal(RebuildJournal* journal, std::string* error);

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_LIST_JOURNAL_H_
