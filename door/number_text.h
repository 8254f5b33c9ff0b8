// Numbers as the drop files hold them: read the way BASIC's INPUT reads a
// number (a leading numeric prefix; nothing readable leaves the value alone)
// and written in BASIC's STR$ form (a blank in the sign position of a
// non-negative number: " 45", " 12.5", "-3", " .5").
#ifndef BOARDFOLIO_DOOR_NUMBER_TEXT_H_
#define BOARDFOLIO_DOOR_NUMBER_TEXT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace door {

// The number at the start of `text` after leading blanks, or nothing when
// no digit is there or it is not finite.
std::optional<double> ReadNumber(std::string_view text);
// The same rounded to the nearest whole number (ties to even, as BASIC
// assigns to an integer), or nothing when it falls outside [low, high].
std::optional<std::int64_t> ReadWhole(std::string_view text, std::int64_t low, std::int64_t high);

// STR$ of a single-precision (7 digits) or double (16 digits) value.
std::string SingleText(double value);
std::string DoubleText(double value);
std::string WholeText(std::int64_t value);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_NUMBER_TEXT_H_
