// A fixed-size ring of bytes: the receive buffer of the caller's line. A
// byte that finds the ring full is dropped, as a UART driver drops it.
#ifndef BOARDFOLIO_DOOR_LINE_BYTE_RING_H_
#define BOARDFOLIO_DOOR_LINE_BYTE_RING_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace door::serial {

inline constexpr std::size_t kRingSize = 8192;

class ByteRing {
 public:
  // Stores what fits and returns how many bytes were stored.
  std::size_t Push(std::string_view bytes);
  // Removes and returns up to count bytes, oldest first.
  std::string Take(std::size_t count);
  std::size_t Count() const { return count_; }
  void Clear() { head_ = count_ = 0; }

 private:
  std::array<char, kRingSize> bytes_{};
  std::size_t head_ = 0;  // oldest byte
  std::size_t count_ = 0;
};

}  // namespace door::serial

#endif  // BOARDFOLIO_DOOR_LINE_BYTE_RING_H_
