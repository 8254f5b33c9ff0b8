#include "door/number_text.h"

#include <charconv>
#include <cmath>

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

// STR$ with `digits` significant digits and `expLetter` for the exponent.
std::string BasicText(double value, int digits, char expLetter) {
  if (std::isfinite(value) && value == std::nearbyint(value) &&
      std::fabs(value) < std::pow(10.0, digits)) {
    return WholeText(static_cast<std::int64_t>(value));
  }
  char buffer[64];
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
  std::string text(buffer, result.ptr);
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
  double value = 0;
  auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<std::int64_t> ReadWhole(std::string_view text, std::int64_t low, std::int64_t high) {
  std::optional<double> value = ReadNumber(text);
  if (!value) return std::nullopt;
  double whole = std::nearbyint(*value);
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
