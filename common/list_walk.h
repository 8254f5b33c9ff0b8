// The one walk of the list that every program and every sysop command
// makes: the records of List.dat in order, from record 1 to the last byte
// of the file, each either a board or an empty slot.
//
// An empty slot is a hole (a record whose RecordNumber is 0) or a cut-off
// record holding no board. The 16-bit RecordNumber wraps: record 32,768 is
// numbered -32,768, and record 65,536 (and every multiple) is numbered 0,
// where only a record of 746 zero bytes is empty (bbs::HoldsBoard). A
// partial last record is read filled out with zero bytes and is a board by
// the same rule. The walk passes over empty slots, so no board after a
// hole or past a wrap is out of reach.
//
// The walk reads on until the file ends, so a board appended meanwhile is
// still met.
#ifndef BOARDFOLIO_COMMON_LIST_WALK_H_
#define BOARDFOLIO_COMMON_LIST_WALK_H_

#include <functional>
#include <string>

#include "common/bbs_record.h"
#include "common/list_file.h"

namespace bbs {

enum class Walk { kGoOn, kStop };

// Sees one record: its position (1-based) and its bytes.
using RecordVisit = std::function<Walk(long position, const BbsRecord& record)>;

struct WalkFrom {
  long first = 1;                      // the position the walk starts at
  const RecordVisit* empty = nullptr;  // also sees each empty slot, when given
};

// Calls `board` for every board of the open list, in order, until it says
// kStop. False with *error when a record cannot be read.
bool ForEachBoard(ListFile& list, const RecordVisit& board, std::string* error);
bool ForEachBoard(ListFile& list, const RecordVisit& board, const WalkFrom& from,
                  std::string* error);

// Whether a record's RecordNumber is right for its position: the 16 bits
// equal the position's lowest 16 bits (record 70,000 is numbered 4,464).
bool NumberFits(const BbsRecord& record, long position);

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_LIST_WALK_H_
