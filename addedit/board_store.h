// Storing a new board: the duplicate check and the append as one step
// under the list's exclusive lock, so that two nodes adding at once neither
// both take the same place nor add the same board twice.
#ifndef BOARDFOLIO_ADDEDIT_BOARD_STORE_H_
#define BOARDFOLIO_ADDEDIT_BOARD_STORE_H_

#include <string>
#include <string_view>

#include "common/bbs_record.h"

namespace addedit {

// The highest position a board can take: its RecordNumber is 16 bits wide.
inline constexpr long kMaxBoards = 32767;

enum class Stored { kStored, kDuplicate, kListFull, kFailed };

// What the caller is told for kListFull.
inline constexpr const char* kListFullMessage =
    "The list is full: it holds the 32767 boards a record's number can count.";

// Checks the typed number, name and address against the list as it is now,
// then writes `record` at the new board's place with RecordNumber set to it
// (*position). A record that cannot be written whole (a full disk) is cut
// back off and the list left as it was: kFailed with
//   "The board could not be stored (<reason>); the list is as it was."
// kDuplicate leaves *position at the listed board of that number or name.
Stored StoreNewBoard(bbs::BbsRecord* record, std::string_view typedNumber,
                     std::string_view typedName, std::string_view typedAddress, long* position,
                     std::string* error);

}  // namespace addedit

#endif  // BOARDFOLIO_ADDEDIT_BOARD_STORE_H_
