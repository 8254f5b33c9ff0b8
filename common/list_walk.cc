#include "common/list_walk.h"

#include <cstdint>

namespace bbs {

bool ForEachBoard(ListFile& list, const RecordVisit& board, std::string* error) {
  return ForEachBoard(list, board, WalkFrom{}, error);
}

bool ForEachBoard(ListFile& list, const RecordVisit& board, const WalkFrom& from,
                  std::string* error) {
  long last = list.LastRecord();
  BbsRecord record;
  for (long at = from.first < 1 ? 1 : from.first;; ++at) {
    if (at > last && (last = list.LastRecord()) < at) return true;
    if (!list.Read(at, &record, error)) return false;
    const bool holds = HoldsBoard(record, at);
    if (!holds && from.empty == nullptr) continue;
    if ((holds ? board : *from.empty)(at, record) == Walk::kStop) return true;
  }
}

bool NumberFits(const BbsRecord& record, long position) {
  return static_cast<std::uint16_t>(static_cast<int>(record.RecordNumber)) ==
         static_cast<std::uint16_t>(position & 0xFFFF);
}

}  // namespace bbs
