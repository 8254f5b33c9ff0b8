// The conversions go through snprintf and strtod rather than the C++
// library's floating-point to_chars and from_chars, and the rounding is
// done here: those and nearbyint would make every program load the maths
// library at its start. The door never sets LC_NUMERIC, so both read and
// write a point.
#include "door/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace door {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Length of the numeric prefix of `text` (sign, digits, point, exponent),
// 0 when it holds no mantissa digit.
std::size_t NumberLength(std::string_view text) {
  std::size_t i = 0, digits = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  }
  if (digits == 0) return 0;
  std::size_t mantissa = i;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t expStart = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == expStart) return mantissa;
  }
  return i;
}

// The nearest whole number, ties to even, as in the default rounding mode:
// below 2^52 adding 2^52 leaves no fraction, and taking it away again is
// exact; from 2^52 on every double is whole.
double RoundHalfEven(double value) {
  constexpr double kNoFraction = 4503599627370496.0;    // 2^52
  if (!(std::fabs(value) < kNoFraction)) return value;  // whole, or not finite
  return std::copysign((std::fabs(value) + kNoFraction) - kNoFraction, value);
}

// STR$ with `digits` significant digits and `expLetter` for the exponent.
std::string BasicText(double value, int digits, char expLetter) {
  double wholeLimit = 1;  // 10^digits, exactly
  for (int i = 0; i < digits; ++i) wholeLimit *= 10;
  if (std::isfinite(value) && value == RoundHalfEven(value) && std::fabs(value) < wholeLimit) {
    return WholeText(static_cast<std::int64_t>(value));
  }
  char buffer[64];
  int length = std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
  std::string text(buffer, length > 0 ? static_cast<std::size_t>(length) : 0);
  for (char& c : text) {
    if (c == 'e') c = expLetter;
  }
  bool negative = !text.empty() && text[0] == '-';
  std::string body = negative ? text.substr(1) : text;
  if (body.size() > 1 && body[0] == '0' && body[1] == '.') body.erase(0, 1);  // ".5"
  return (negative ? "-" : " ") + body;
}

}  // namespace

std::optional<double> ReadNumber(std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return std::nullopt;
  text.remove_prefix(start);
  std::size_t length = NumberLength(text);
  if (length == 0) return std::nullopt;
  std::string number(text.substr(text[0] == '+' ? 1 : 0, length - (text[0] == '+' ? 1 : 0)));
  for (char& c : number) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  errno = 0;
  const double value = std::strtod(number.c_str(), nullptr);
  // Too large, or too small to be told from zero (a subnormal is fine).
  if (!std::isfinite(value) || (errno == ERANGE && value == 0)) return std::nullopt;
  return value;
}

std::optional<std::int64_t> ReadWhole(std::string_view text, std::int64_t low, std::int64_t high) {
  std::optional<double> value = ReadNumber(text);
  if (!value) return std::nullopt;
  double whole = RoundHalfEven(*value);
  if (whole < static_cast<double>(low) || whole > static_cast<double>(high)) return std::nullopt;
  return static_cast<std::int64_t>(whole);
}

std::string SingleText(double value) {
  return BasicText(static_cast<double>(static_cast<float>(value)), 7, 'E');
}

std::string DoubleText(double value) {
  return BasicText(value, 16, 'D');
}

std::string WholeText(std::int64_t value) {
  return (value < 0 ? "" : " ") + std::to_string(value);
}

}  // namespace door
