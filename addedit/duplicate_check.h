// The add dialogue's duplicate check: a new board is refused when its typed
// number occurs inside a listed board's number, its typed name (letter case
// ignored) inside a listed board's name, or its internet address names the
// same host and port as a listed board's. A board typed without a number or
// an address is never a duplicate by that field: two boards without a
// telephone number are not the same board. The walk also finds the new
// board's position: the first hole in the list (a record numbered 0), or the
// record after its last byte.
#ifndef BOARDFOLIO_ADDEDIT_DUPLICATE_CHECK_H_
#define BOARDFOLIO_ADDEDIT_DUPLICATE_CHECK_H_

#include <string>
#include <string_view>

#include "common/bbs_record.h"
#include "common/list_file.h"

namespace addedit {

bool IsDuplicate(const bbs::BbsRecord& record, std::string_view typedNumber,
                 std::string_view typedName, std::string_view typedAddress = "");

enum class WalkResult { kFreePosition, kDuplicate, kError };

// Walks the whole open list from record 1, reading each record into *record.
// kFreePosition leaves *position at the new board's place and *record cleared;
// kDuplicate leaves them at the listed board; kError says why in *error.
WalkResult FindNewPosition(bbs::ListFile& list, std::string_view typedNumber,
                           std::string_view typedName, bbs::BbsRecord* record, long* position,
                           std::string* error, std::string_view typedAddress = "");

// The edit's rename takes the add's check on the name: kDuplicate, with
// *position at that board, when a listed board other than the one at
// `ownPosition` has a name the typed one occurs in (letter case ignored);
// kFreePosition when none has; kError says why in *error.
WalkResult FindNameElsewhere(bbs::ListFile& list, std::string_view typedName, long ownPosition,
                             long* position, std::string* error);

// The rename of the edit: true when `record` carries another name than
// `opened` (letter case ignored) and a listed board other than the one at
// `ownPosition` already has it, by FindNameElsewhere; false with *error
// empty when the name is free or unchanged, false with *error when the
// list cannot be read.
bool RenamedOntoAnother(bbs::ListFile& list, const bbs::BbsRecord& record,
                        const bbs::BbsRecord& opened, long ownPosition, std::string* error);

// What a caller reads when the board he adds, or the name he renames his
// board to, is listed already.
inline constexpr const char* kAlreadyListedText =
    "           The Information for that board already exists here!!";

}  // namespace addedit

#endif  // BOARDFOLIO_ADDEDIT_DUPLICATE_CHECK_H_
