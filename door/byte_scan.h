// Scanning text for the few bytes that need attention (line ends, control
// characters, colour sequences), sixteen bytes at a time, so that the runs
// between them can be passed on whole.
#ifndef BOARDFOLIO_DOOR_BYTE_SCAN_H_
#define BOARDFOLIO_DOOR_BYTE_SCAN_H_

#include <cstddef>
#include <string_view>

namespace door {

struct LineFeeds {
  std::size_t count = 0;
  bool allAfterCr = true;  // false when one is bare (first in the text, or after no CR)
};
LineFeeds CountLineFeeds(std::string_view text);

// The length of a whole colour sequence (ESC [ digits and ; m) at the
// start of `text`, 0 when there is none.
std::size_t ColourSequence(std::string_view text);

// The length of a whole cursor-forward sequence (ESC [ up to four digits
// C) at the start of `text`, 0 when there is none; *columns the count it
// asks for (none or 0: one).
std::size_t ForwardSequence(std::string_view text, int* columns);

// True when `text` holds nothing but printable characters (0x20 and up),
// CR, LF and whole colour and cursor-forward sequences.
bool PlainText(std::string_view text);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_BYTE_SCAN_H_
