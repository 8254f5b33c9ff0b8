// The record screen: one board shown in full (heading, flags, fields,
// networks, description), drawn the same by all three programs. Every value
// a caller typed goes out verbatim.
#ifndef BOARDFOLIO_COMMON_RECORD_SCREEN_H_
#define BOARDFOLIO_COMMON_RECORD_SCREEN_H_

#include <ctime>
#include <string>

#include "common/bbs_record.h"
#include "common/board_state.h"
#include "common/screen_writer.h"

namespace bbs {

// The heading: BbsName up to and including the first run of four blanks.
std::string RecordHeading(const BbsRecord& record);

// Draws the record screen. carrierCheck is the calling program's carrier
// check, run first. The first empty network slot and every later one become
// "No Network" in *record (the file is not changed).
void DrawRecordScreen(BbsRecord* record, void (*carrierCheck)());
// The same onto any writer.
void DrawRecordScreen(BbsRecord* record, void (*carrierCheck)(), ScreenWriter& out);

// What the screen shows of the board-state file: the board's line (nullptr
// for none) and the time its "days ago" counts from.
struct RecordState {
  const BoardState* state = nullptr;
  std::time_t now = 0;
};
// The same with the line looked up by the caller, so that a program that
// draws every board reads the file once. The others look it up themselves,
// in one pass over the file.
void DrawRecordScreen(BbsRecord* record, void (*carrierCheck)(), ScreenWriter& out,
                      const RecordState& state);

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_RECORD_SCREEN_H_
