/*
 * Bytes stay where they were stored: Push writes behind the newest, Take moves the start forward,
 * and both wrap modulo kRingSize.
 */
#include "door/line/byte_ring.h"

#include <algorithm>

namespace door::serial {

std::size_t ByteRing::Push(std::string_view bytes) {
  std::size_t stored = std::min(bytes.size(), kRingSize - count_);
  // With head_ 8000 and count_ 100, the 93rd new byte lands at index 0.
  for (std::size_t i = 0; i < stored; ++i) bytes_[(head_ + count_ + i) % kRingSize] = bytes[i];
  count_ += stored;
  return stored;
}

std::string ByteRing::Take(std::size_t count) {
  std::string out;
  count = std::min(count, count_);
  out.reserve(count);
  for (std::size_t i = 0; i < count; ++i) out.push_back(bytes_[(head_ + i) % kRingSize]);
  head_ = (head_ + count) % kRingSize;
  count_ -= count;
  return out;
}

}  // namespace door::serial
