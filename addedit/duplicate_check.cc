// The duplicate check and the walk to the end of the list.
#include "addedit/duplicate_check.h"

#include "common/bbs_address.h"
#include "common/list_walk.h"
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
  long free = 0, last = 0, duplicate = 0;
  const bbs::RecordVisit hole = [&](long at, const bbs::BbsRecord&) {
    if (free == 0) free = at;
    last = at;
    return bbs::Walk::kGoOn;
  };
  const auto board = [&](long at, const bbs::BbsRecord& listed) {
    last = at;
    if (!IsDuplicate(listed, typedNumber, typedName, typedAddress)) return bbs::Walk::kGoOn;
    duplicate = at;
    *record = listed;
    return bbs::Walk::kStop;
  };
  if (!bbs::ForEachBoard(list, board, {.empty = &hole}, error)) {
    *position = last + 1;
    return WalkResult::kError;
  }
  if (duplicate != 0) {
    *position = duplicate;
    return WalkResult::kDuplicate;
  }
  *position = free != 0 ? free : last + 1;
  // A hole may carry bytes; the new board starts from zero bytes all the same.
  record->Clear();
  return WalkResult::kFreePosition;
}

WalkResult FindNameElsewhere(bbs::ListFile& list, std::string_view typedName, long ownPosition,
                             long* position, std::string* error) {
  *position = 0;
  const auto board = [&](long at, const bbs::BbsRecord& listed) {
    if (at == ownPosition || !IsDuplicate(listed, "", typedName)) return bbs::Walk::kGoOn;
    *position = at;
    return bbs::Walk::kStop;
  };
  if (!bbs::ForEachBoard(list, board, error)) return WalkResult::kError;
  return *position != 0 ? WalkResult::kDuplicate : WalkResult::kFreePosition;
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
