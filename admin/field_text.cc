// Each 8-byte word read little-endian: byte j of the word is bit 8j to
// 8j+7, and a per-byte flag is the byte's top bit, so that the lowest or
// highest flag found says which byte it is. A word is never read outside
// the field: the last one of a field ends with it, overlapping the one
// before. Fields shorter than a word, and machines that are not
// little-endian, take the plain loops.
#include "admin/field_text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace admin {
namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
constexpr std::uint64_t kTops = 0x8080808080808080ULL;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
constexpr std::uint64_t kBlanks = kOnes * ' ';
constexpr bool kWordsWork = std::endian::native == std::endian::little;

std::uint64_t WordAt(const char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The top bit of each byte of `word` that is not zero (exact: no carry
// crosses a byte).
std::uint64_t NonZero(std::uint64_t word) {
  return (((word & kLow7) + kLow7) | word) & kTops;
}

std::uint64_t Zero(std::uint64_t word) {
  return ~NonZero(word) & kTops;
}

// Flags of bytes lo to hi - 1 of a word (0 <= lo <= hi <= 8).
std::uint64_t Bytes(std::size_t lo, std::size_t hi) {
  const std::uint64_t below = hi >= 8 ? ~0ULL : (1ULL << (8 * hi)) - 1;
  return below & ~((1ULL << (8 * lo)) - 1) & kTops;
}

std::size_t LowestByte(std::uint64_t flags) {
  return static_cast<std::size_t>(std::countr_zero(flags)) / 8;
}

std::size_t HighestByte(std::uint64_t flags) {
  return static_cast<std::size_t>(63 - std::countl_zero(flags)) / 8;
}

std::string_view PlainFieldText(const char* data, std::size_t width) {
  std::size_t n = 0;
  while (n < width && data[n] != '\0') ++n;
  std::size_t first = 0;
  while (first < n && data[first] == ' ') ++first;
  while (n > first && data[n - 1] == ' ') --n;
  return std::string_view(data + first, n - first);
}

// The first byte of [from, end) that `flags` flags, else end; the words
// lie within [0, width).
template <typename Flags>
std::size_t FirstFlagged(const char* data, std::size_t width, std::size_t from, std::size_t end,
                         Flags flags) {
  for (std::size_t i = from; i < end; i += 8) {
    const std::size_t at = std::min(i, width - 8);
    const std::uint64_t found = flags(WordAt(data + at)) & Bytes(i - at, 8);
    if (found != 0) return std::min(end, at + LowestByte(found));
  }
  return end;
}

}  // namespace

std::string_view FieldText(const char* data, std::size_t width) {
  if (!kWordsWork || width < 8) return PlainFieldText(data, width);
  // One pass: the first and the last byte of text (neither a blank nor a
  // zero byte) before the first zero byte.
  std::size_t first = width, last = 0;
  for (std::size_t i = 0; i < width; i += 8) {
    const std::size_t at = std::min(i, width - 8);
    const std::uint64_t word = WordAt(data + at);
    const std::uint64_t fresh = Bytes(i - at, 8);
    const std::uint64_t zero = Zero(word) & fresh;
    std::uint64_t text = NonZero(word ^ kBlanks) & NonZero(word) & fresh;
    if (zero != 0) text &= (zero & (~zero + 1)) - 1;  // the bytes below the first zero byte
    if (text != 0) {
      if (first == width) first = at + LowestByte(text);
      last = at + HighestByte(text) + 1;
    }
    if (zero != 0) break;
  }
  return first == width ? std::string_view(data, 0) : std::string_view(data + first, last - first);
}

bool PrintableAsciiWithout(std::string_view text, char a, char b) {
  const auto plain = [a, b](char c) { return c >= 32 && c <= 126 && c != a && c != b; };
  if (!kWordsWork || text.size() < 8) return std::all_of(text.begin(), text.end(), plain);
  const std::uint64_t as = kOnes * static_cast<unsigned char>(a);
  const std::uint64_t bs = kOnes * static_cast<unsigned char>(b);
  const auto odd = [as, bs](std::uint64_t w) {
    const std::uint64_t low = w & kLow7;
    const std::uint64_t below32 = ~(low + kOnes * (0x80 - 32)) & kTops;
    const std::uint64_t del = (low + kOnes) & kTops;  // 127, or 255 (flagged as high anyway)
    return (w & kTops) | below32 | del | Zero(w ^ as) | Zero(w ^ bs);
  };
  return FirstFlagged(text.data(), text.size(), 0, text.size(), odd) == text.size();
}

}  // namespace admin
