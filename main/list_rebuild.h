// Rebuilding the list after a deletion: every board but the marked one is
// copied into a new list, renumbered to its new position, and its
// advertisement file moves along. The new list is built beside the old one
// and renamed into place only when complete, so a program stopped part way
// (power cut, kill, lost carrier) leaves List.dat whole. LIST.BAK keeps the
// old list, marked record included.
#ifndef BOARDFOLIO_MAIN_LIST_REBUILD_H_
#define BOARDFOLIO_MAIN_LIST_REBUILD_H_

#include "main/failure_policy.h"

namespace bfmain {

inline constexpr const char* kBackupName = "LIST.BAK";
inline constexpr const char* kRebuildName = "LIST.NEW";

// `marked` is the position of the record whose BbsName already reads
// "DELETED RECORD" in List.dat. Runs under context code 6. Returns false,
// with List.dat as it was, when the new list could not be completed.
bool RebuildList(long marked, Fault* fault);

}  // namespace bfmain

#endif  // BOARDFOLIO_MAIN_LIST_REBUILD_H_
