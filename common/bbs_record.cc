// Placeholder until the record code lands.
#include "common/bbs_record.h"

namespace bbs {

std::string AdvertName(int recordNumber) {
  return "AD_" + std::to_string(recordNumber);
}
bool NameMatches(std::string_view, const BbsRecord&) {
  return false;
}
bool MayChange(std::string_view, const BbsRecord&, std::string_view, std::string_view) {
  return false;
}
bool NetworkSlotEmpty(const BbsRecord&, int) {
  return true;
}

}  // namespace bbs
