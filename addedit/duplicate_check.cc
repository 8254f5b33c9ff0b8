// The duplicate check and the walk to the end of the list.
#include "addedit/duplicate_check.h"

#include "door/text.h"

namespace addedit {
namespace {}  // namespace

bool IsDuplicate(const bbs::BbsRecord& record, std::string_view typedNumber,
                 std::string_view typedName) {
  if (record.BbsNumber.view().find(typedNumber) != std::string_view::npos) return true;
  return door::ContainsIgnoringCase(record.BbsName.view(), typedName);
}

WalkResult FindNewPosition(bbs::ListFile& list, std::string_view typedNumber,
                           std::string_view typedName, bbs::BbsRecord* record, long* position,
                           std::string* error) {
  for (*position = 1;; ++*position) {
    if (!list.Read(*position, record, error)) return WalkResult::kError;
    if (IsDuplicate(*record, typedNumber, typedName)) return WalkResult::kDuplicate;
    if (record->RecordNumber == 0) break;
  }
  // A stored record with number 0 (a hole, or a cut-off last record) may
  // carry bytes; the new board starts from zero bytes all the same.
  record->Clear();
  return WalkResult::kFreePosition;
}

}  // namespace addedit
