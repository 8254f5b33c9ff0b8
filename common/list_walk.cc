#include "common/list_walk.h"

#include <cstdint>
#include <memory>

namespace bbs {
namespace {

// The walk reads runs of records, a few at first and then more and more,
// so that one that stops early (a search's first match) reads little and
// a whole walk makes a system call per few hundred records.
constexpr long kFirstRun = 8;
constexpr long kLongestRun = 256;

}  // namespace

bool ForEachBoard(ListFile& list, const RecordVisit& board, std::string* error) {
  return ForEachBoard(list, board, WalkFrom{}, error);
}

bool ForEachBoard(ListFile& list, const RecordVisit& board, const WalkFrom& from,
                  std::string* error) {
  const auto run = std::make_unique_for_overwrite<BbsRecord[]>(kLongestRun);
  long want = kFirstRun;
  for (long at = from.first < 1 ? 1 : from.first;;) {
    long got = 0;
    if (!list.ReadRun(at, run.get(), want, &got, error)) return false;
    if (got == 0) return true;
    for (long k = 0; k < got; ++k, ++at) {
      const BbsRecord& record = run[k];
      const bool holds = HoldsBoard(record, at);
      if (!holds && from.empty == nullptr) continue;
      if ((holds ? board : *from.empty)(at, record) == Walk::kStop) return true;
    }
    if (want < kLongestRun) want *= 2;
  }
}

bool NumberFits(const BbsRecord& record, long position) {
  return static_cast<std::uint16_t>(static_cast<int>(record.RecordNumber)) ==
         static_cast<std::uint16_t>(position & 0xFFFF);
}

}  // namespace bbs
