// The duplicate check and the walk to the end of the list.
#include "addedit/duplicate_check.h"

#include <cmath>

#include "common/bbs_address.h"
#include "door/text.h"

namespace addedit {
bool IsDuplicate(const bbs::BbsRecord& record, std::string_view typedNumber,
                 std::string_view typedName, std::string_view typedAddress) {
  const bool noNumber = typedNumber.find_first_not_of(' ') == std::string_view::npos;
  if (!noNumber && record.BbsNumber.view().find(typedNumber) != std::string_view::npos) return true;
  if (door::ContainsIgnoringCase(record.BbsName.view(), typedName)) return true;
  return !typedAddress.empty() && bbs::SameAddressText(bbs::AddressText(record), typedAddress);
}

WalkResult FindNewPosition(bbs::ListFile& list, std::string_view typedNumber,
                           std::string_view typedName, bbs::BbsRecord* record, long* position,
                           std::string* error, std::string_view typedAddress) {
  // Every board is checked, also those after a hole; the first hole, or
  // else the first record boundary after the last byte, takes the board.
  const long last = static_cast<long>(std::ceil(list.RecordCount()));
  long free = 0;
  for (long at = 1; at <= last; ++at) {
    if (!list.Read(at, record, error)) {
      *position = at;
      return WalkResult::kError;
    }
    if (!bbs::HoldsBoard(*record, at)) {
      if (free == 0) free = at;
      continue;
    }
    if (IsDuplicate(*record, typedNumber, typedName, typedAddress)) {
      *position = at;
      return WalkResult::kDuplicate;
    }
  }
  *position = free != 0 ? free : last + 1;
  // A hole may carry bytes; the new board starts from zero bytes all the same.
  record->Clear();
  return WalkResult::kFreePosition;
}

WalkResult FindNameElsewhere(bbs::ListFile& list, std::string_view typedName, long ownPosition,
                             long* position, std::string* error) {
  const long last = static_cast<long>(std::ceil(list.RecordCount()));
  bbs::BbsRecord record;
  for (long at = 1; at <= last; ++at) {
    *position = at;
    if (!list.Read(at, &record, error)) return WalkResult::kError;
    if (at != ownPosition && bbs::HoldsBoard(record, at) && IsDuplicate(record, "", typedName))
      return WalkResult::kDuplicate;
  }
  *position = 0;
  return WalkResult::kFreePosition;
}

bool RenamedOntoAnother(bbs::ListFile& list, const bbs::BbsRecord& record,
                        const bbs::BbsRecord& opened, long ownPosition, std::string* error) {
  error->clear();
  const std::string name = door::TrimText(record.BbsName.view());
  if (door::SameIgnoringCase(name, door::TrimText(opened.BbsName.view()))) return false;
  long at = 0;
  return FindNameElsewhere(list, name, ownPosition, &at, error) == WalkResult::kDuplicate;
}

}  // namespace addedit
