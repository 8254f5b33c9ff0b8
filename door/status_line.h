// The sysop's status line: rows 24 and 25 of the local screen (window 2),
// never sent to the caller. Built as cells from DoorState and the clock so
// that its layout can be checked without a terminal; RedrawStatusLine puts
// the cells on the screen.
#ifndef BOARDFOLIO_DOOR_STATUS_LINE_H_
#define BOARDFOLIO_DOOR_STATUS_LINE_H_

#include <array>
#include <cstdint>
#include <string_view>

#include "door/door_state.h"
#include "door/local_screen.h"

namespace door {

inline constexpr std::uint8_t kStatusAttribute = 0x70;   // black on grey
inline constexpr std::uint8_t kMarkAttribute = 0x71;     // blue on grey
inline constexpr std::uint8_t kNodeAttribute = 0x4E;     // yellow on red
inline constexpr std::uint8_t kPendingAttribute = 0x87;  // blinking grey on black

// Two screen rows in video-memory layout: character, attribute per cell.
using StatusCells = std::array<std::uint8_t, 2 * LocalScreen::kBytes / LocalScreen::kRows>;

// `clock` is the time of day as "HH:MM".
StatusCells BuildStatusLine(const CallerInfo& state, const LineState& line, const TimeState& time,
                            std::string_view clock);

// RedrawStatusLine with a clock read together with the state's time left, so
// that the two halves of the line show the same minute.
void RedrawStatusLine(std::string_view clock);
// Window 2, rows 24 and 25, on the local screen only.
void RedrawStatusLine();

}  // namespace door

#endif  // BOARDFOLIO_DOOR_STATUS_LINE_H_
