// Changing a board that a caller opened a while ago, when other nodes may
// have changed the list since: the board is found again under the list's
// exclusive lock, wherever a delete has moved it, and changed there. The
// edit's save and the completion of an advertisement upload go through
// here.
//
// Use:
//   bbs::OpenedBoard board{record, position};  // as read when opened
//   ... the caller works, no lock held ...
//   std::string error;
//   switch (bbs::UpdateBoard(&board, [&](long at, bbs::BbsRecord* r, std::string* e) {
//             r->HasAdvert = 1;         // change the record as it is now,
//             return Install(at, e);    // and do what must happen under the lock
//           }, &error)) {
//     case bbs::Update::kSaved: ...      // board.position is where it is now
//     case bbs::Update::kGone:  ...      // tell the caller bbs::kBoardGone
//     case bbs::Update::kFailed: ...     // tell the caller `error`
//   }
#ifndef BOARDFOLIO_COMMON_BOARD_UPDATE_H_
#define BOARDFOLIO_COMMON_BOARD_UPDATE_H_

#include <functional>
#include <string>
#include <string_view>

#include "common/bbs_record.h"
#include "common/list_file.h"

namespace bbs {

struct OpenedBoard {
  BbsRecord original{};  // the record as read when the caller opened it
  long position = 0;     // where it was then
};

enum class Update { kSaved, kGone, kFailed };

// What the caller is told when the board he opened is no longer there.
inline constexpr const char* kBoardGone =
    "That board was deleted or changed on another node; nothing was saved.";

// Called under the lock with the board's position now and the record as it
// is now; changes *record, may do more work that belongs under the lock
// (installing AD_<position>), and returns false with *error to write
// nothing.
using BoardChange = std::function<bool(long position, BbsRecord* record, std::string* error)>;

// Finds the board, lets `change` alter it, and writes it back with
// RecordNumber set to its position. kGone when no record equal to the
// original (RecordNumber aside) is left at or before the old position: the
// board was deleted, or another caller changed it meanwhile. On kSaved,
// *board holds the written record and its position, so that a later update
// finds it again.
Update UpdateBoard(OpenedBoard* board, const BoardChange& change, std::string* error);

// The completion of an advertisement upload, through UpdateBoard: the
// board's AD_ file becomes `screen` and `working` is written with HasAdvert
// 1. The screen is written aside and renamed over the old file, so that a
// viewer finds the old screen or the new one whole, and a failure (a full
// disk) leaves the old screen and the stored record as they were; kFailed
// then, with "The screen was not installed; the old one stays: <reason>".
Update InstallAdvert(OpenedBoard* board, const BbsRecord& working, std::string_view screen,
                     std::string* error);

// The position of `board` in the open list, 0 when it is gone: its old
// position when the record there is the original, else the nearest such
// record before it (a delete only moves boards down).
long FindOpenedBoard(ListFile& list, const OpenedBoard& board, std::string* error);

// The two records are the same board as stored, RecordNumber aside.
bool SameBoard(const BbsRecord& a, const BbsRecord& b);

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_BOARD_UPDATE_H_
