// The advertisement files of the door directory as a rebuild of the list
// meets them, and what it does with them. A board's file is AD_<position>
// (bbs::AdvertName); the door opens it by its DOS name, the letters in any
// case (door::ResolveName), so "ad_7" is board 7's screen too. Whoever
// moves boards (the delete, the sysop tool's prune) moves every spelling
// the door would open, so that no screen stays behind under a number that
// now belongs to another board.
#ifndef BOARDFOLIO_COMMON_ADVERT_FILES_H_
#define BOARDFOLIO_COMMON_ADVERT_FILES_H_

#include <map>
#include <string>
#include <vector>

#include "common/list_journal.h"

namespace bbs {

// The files with numbers up to `upTo`, from one reading of the current
// directory: "AD_" in any case and the digits of a position, no leading
// zero. By number, whether "AD_n" itself is there, and its other
// spellings.
struct AdvertFiles {
  std::vector<bool> exact;
  std::map<long, std::vector<std::string>> others;
};
AdvertFiles ReadAdvertFiles(long upTo);

// What a rebuild did to the old list's records.
struct ListMoves {
  long oldCount = 0;            // records in the old list, a trailing part record included
  long firstDrop = 0;           // the first old position dropped
  std::vector<long> movedFrom;  // old positions of the records that moved, ascending
  std::vector<long> movedTo;    // and their new ones
};

// Adds the files to remove and to move to the journal: every file from the
// first dropped position to the old list's end either follows its record
// or goes. A record that moved takes AD_n itself, else its first other
// spelling; the rest go. A file goes with its board whatever HasAdvert
// says, as the flag and the file are not always in step.
void PlanAdverts(const ListMoves& moves, const AdvertFiles& files, RebuildJournal* journal);

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_ADVERT_FILES_H_
