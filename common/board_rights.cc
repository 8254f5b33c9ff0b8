#include "common/board_rights.h"

#include <cmath>

namespace bbs {

Reach FindChangeable(ListFile& list, std::string_view typedName, std::string_view userName,
                     std::string_view sysopName, BbsRecord* record, long* position,
                     std::string* error) {
  bool named = false;
  const long last = static_cast<long>(std::ceil(list.RecordCount()));
  for (long at = 1; at <= last; ++at) {
    if (!list.Read(at, record, error)) return Reach::kFailed;
    if (!HoldsBoard(*record, at) || !NameMatches(typedName, *record)) continue;
    named = true;
    if (MayChange(typedName, *record, userName, sysopName)) {
      *position = at;
      return Reach::kMayChange;
    }
  }
  record->Clear();
  *position = 0;
  return named ? Reach::kNotYours : Reach::kNoSuchBoard;
}

}  // namespace bbs
