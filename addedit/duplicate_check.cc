// The duplicate check and the walk to the end of the list.
#include "addedit/duplicate_check.h"

#include "common/bbs_address.h"
#include "door/text.h"

namespace addedit {
namespace {}  // namespace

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
  for (*position = 1;; ++*position) {
    if (!list.Read(*position, record, error)) return WalkResult::kError;
    if (IsDuplicate(*record, typedNumber, typedName, typedAddress)) return WalkResult::kDuplicate;
    if (record->RecordNumber == 0) break;
  }
  // A stored record with number 0 (a hole, or a cut-off last record) may
  // carry bytes; the new board starts from zero bytes all the same.
  record->Clear();
  return WalkResult::kFreePosition;
}

}  // namespace addedit
