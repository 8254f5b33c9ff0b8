// Main menu key 5: the caller names a board; the first board of that name
// that he added (any, for the sysop) is deleted; when none of that name is
// his, he is refused (bbs::FindChangeable).
#ifndef BOARDFOLIO_MAIN_DELETE_BOARD_H_
#define BOARDFOLIO_MAIN_DELETE_BOARD_H_

#include <string_view>

#include "common/list_file.h"
#include "common/screen_writer.h"
#include "main/failure_policy.h"

namespace bfmain {

enum class Found { kMayDelete, kNotYours, kNoSuchBoard };

// Walks the open list for the board named `typed` that the caller may
// delete; *position is its record number for kMayDelete. A list that
// cannot be read goes to the failure policy.
Found FindBoard(bbs::ListFile& list, std::string_view typed, std::string_view userName,
                std::string_view sysopName, long* position);

// Deletes the board at `position` under the list's exclusive lock.
bool DeleteAt(long position, std::string* error);

// The whole dialogue; returns when the caller should be at the main menu.
void DeleteBoard(bbs::ScreenWriter& out);

}  // namespace bfmain

#endif  // BOARDFOLIO_MAIN_DELETE_BOARD_H_
