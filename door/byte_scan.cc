#include "door/byte_scan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace door {
namespace {

// Sixteen bytes; comparing them gives a mask, -1 in each lane that holds.
using Lanes = unsigned char __attribute__((vector_size(16)));
using Mask = signed char __attribute__((vector_size(16)));
using Words = std::uint64_t __attribute__((vector_size(16)));
constexpr std::size_t kLanes = sizeof(Lanes);

Lanes Load(const char* at) {
  Lanes lanes;
  std::memcpy(&lanes, at, sizeof lanes);
  return lanes;
}

Lanes Splat(unsigned char c) {
  return Lanes{} + c;
}

// One bit per lane, lane 0 in bit 0.
unsigned Bits(Mask mask) {
#if defined(__SSE2__)
  return static_cast<unsigned>(_mm_movemask_epi8(reinterpret_cast<__m128i>(mask)));
#else
  const Words half = (Words)mask;
  unsigned bits = 0;
  for (int h = 0; h < 2; ++h) {
    const std::uint64_t tops = (half[h] >> 7) & 0x0101010101010101ULL;
    bits |= static_cast<unsigned>((tops * 0x0102040810204080ULL) >> 56) << (8 * h);
  }
  return bits;
#endif
}

// The sum of sixteen byte counts.
std::size_t Sum(Lanes counts) {
  const Words half = (Words)counts;
  std::size_t sum = 0;
  for (std::uint64_t h : {half[0], half[1]}) {
    constexpr std::uint64_t kPairs = 0x00FF00FF00FF00FFULL;
    const std::uint64_t pairs = (h & kPairs) + ((h >> 8) & kPairs);  // four 16-bit sums
    sum += static_cast<std::size_t>((pairs * 0x0001000100010001ULL) >> 48);
  }
  return sum;
}

// Below 0x20 but for CR and LF: ESC and the controls that move the cursor.
Mask OtherControls(Lanes v) {
  return (v < Splat(0x20)) & (v != Splat('\r')) & (v != Splat('\n'));
}

bool OtherControl(unsigned char c) {
  return c < 0x20 && c != '\r' && c != '\n';
}

}  // namespace

namespace {

bool KeptSequence(std::string_view text) {
  int columns = 0;
  return ColourSequence(text) != 0 || ForwardSequence(text, &columns) != 0;
}

}  // namespace

LineFeeds CountLineFeeds(std::string_view text) {
  LineFeeds feeds;
  if (text.empty()) return feeds;
  const char* p = text.data();
  if (p[0] == '\n') feeds = {1, false};
  // From the second byte on, each compared with the one before it; the
  // lanes count line feeds up to 255 at a time.
  std::size_t i = 1;
  Mask bare{};
  while (i + kLanes <= text.size()) {
    const std::size_t blocks = std::min<std::size_t>((text.size() - i) / kLanes, 255);
    Lanes counts{};
    for (const std::size_t end = i + blocks * kLanes; i < end; i += kLanes) {
      const Mask feed = Load(p + i) == Splat('\n');
      bare |= feed & (Load(p + i - 1) != Splat('\r'));
      counts -= (Lanes)feed;
    }
    feeds.count += Sum(counts);
  }
  if (Bits(bare) != 0) feeds.allAfterCr = false;
  for (; i < text.size(); ++i) {
    if (p[i] != '\n') continue;
    ++feeds.count;
    if (p[i - 1] != '\r') feeds.allAfterCr = false;
  }
  return feeds;
}

std::size_t ColourSequence(std::string_view text) {
  if (text.size() < 3 || text[0] != '\x1b' || text[1] != '[') return 0;
  std::size_t i = 2;
  if (text.size() >= i + kLanes) {
    // The parameters are digits and semicolons; the first other byte ends them.
    const Lanes v = Load(text.data() + i);
    const Mask parameter = ((v >= Splat('0')) & (v <= Splat('9'))) | (v == Splat(';'));
    if (const unsigned ends = ~Bits(parameter) & 0xFFFF; ends != 0) {
      i += static_cast<std::size_t>(__builtin_ctz(ends));
      return text[i] == 'm' ? i + 1 : 0;
    }
    i += kLanes;
  }
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == 'm') return i + 1;
    if ((c < '0' || c > '9') && c != ';') return 0;
  }
  return 0;
}

std::size_t ForwardSequence(std::string_view text, int* columns) {
  constexpr std::size_t kMostDigits = 4;
  if (text.size() < 3 || text[0] != '\x1b' || text[1] != '[') return 0;
  int count = 0;
  for (std::size_t i = 2; i < text.size() && i <= 2 + kMostDigits; ++i) {
    const char c = text[i];
    if (c == 'C') {
      *columns = count == 0 ? 1 : count;
      return i + 1;
    }
    if (c < '0' || c > '9') return 0;
    count = count * 10 + (c - '0');
  }
  return 0;
}

bool PlainText(std::string_view text) {
  const char* p = text.data();
  std::size_t i = 0;
  // Controls inside a whole colour sequence there are none, so each one
  // found must begin one. Sixty-four bytes a look: the loop over what was
  // found then runs about once.
  for (; i + 4 * kLanes <= text.size(); i += 4 * kLanes) {
    std::uint64_t found = 0;
    for (std::size_t k = 0; k < 4; ++k)
      found |= static_cast<std::uint64_t>(Bits(OtherControls(Load(p + i + k * kLanes))))
               << (k * kLanes);
    for (; found != 0; found &= found - 1) {
      if (!KeptSequence(text.substr(i + static_cast<std::size_t>(__builtin_ctzll(found)))))
        return false;
    }
  }
  for (; i < text.size(); ++i) {
    if (OtherControl(static_cast<unsigned char>(p[i])) && !KeptSequence(text.substr(i)))
      return false;
  }
  return true;
}

}  // namespace door
