/*
 * Settles in a single walk which board the caller may change, and otherwise why there is none.
 */
#include "common/board_rights.h"

#include "common/list_walk.h"

namespace bbs {

Reach FindChangeable(ListFile& list, std::string_view typedName, std::string_view userName,
                     std::string_view sysopName, Right right, BbsRecord* record, long* position,
                     std::string* error) {
  bool named = false;
  *position = 0;
  const auto visit = [&](long at, const BbsRecord& listed) {
    if (!NameMatches(typedName, listed)) return Walk::kGoOn;
    // Set before the rights test, so that a walk ending with no match can tell another caller's
    // board from a name that is not listed.
    named = true;
    if (!MayChange(typedName, listed, userName, sysopName, right)) return Walk::kGoOn;
    *position = at;
    *record = listed;
    return Walk::kStop;
  };
  if (!ForEachBoard(list, visit, error)) return Reach::kFailed;
  if (*position != 0) return Reach::kMayChange;
  record->Clear();
  return named ? Reach::kNotYours : Reach::kNoSuchBoard;
}

}  // namespace bbs
