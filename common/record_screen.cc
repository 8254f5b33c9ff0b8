// Placeholder until the record screen lands.
#include "common/record_screen.h"

namespace bbs {

std::string RecordHeading(const BbsRecord& record) {
  return record.BbsName.str();
}
void DrawRecordScreen(BbsRecord*, void (*carrierCheck)()) {
  carrierCheck();
}

}  // namespace bbs
