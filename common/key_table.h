// A table from short byte strings (names, numbers, addresses made into
// keys) to numbers, for many look-ups in a row, one per board of a list:
// one array of slots probed in order, each with the key's hash and a place
// in one string that holds every key's bytes back to back. A look-up
// touches one or two slots and, where the hash matches, the key's bytes;
// nothing is allocated per key.
#ifndef BOARDFOLIO_COMMON_KEY_TABLE_H_
#define BOARDFOLIO_COMMON_KEY_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bbs {

class KeyTable {
 public:
  // Room for `count` keys before the slots are laid out again.
  void Reserve(std::size_t count);
  // The value of `key`, added as `value` when the table has no such key
  // yet; a key already there keeps its own. *added, when given, says which.
  // The reference holds until the next key is added.
  std::uint32_t& Insert(std::string_view key, std::uint32_t value, bool* added = nullptr);
  // The value of `key`, nullptr when the table has none.
  const std::uint32_t* Find(std::string_view key) const;
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  // Starts bringing the slot of `key` into the processor's cache, for a
  // look-up that follows after other work.
  void Prefetch(std::string_view key) const;
  std::size_t size() const { return count_; }

 private:
  struct Slot {
    std::uint32_t hash = 0;    // the key's hash, its low bits its first slot
    std::uint32_t offset = 0;  // of the key's bytes in keys_
    std::uint32_t length = kFree;
    std::uint32_t value = 0;
  };
  static constexpr std::uint32_t kFree = 0xFFFFFFFF;

  std::size_t SlotOf(std::uint32_t hash, std::string_view key) const;
  void Grow(std::size_t slots);

  std::vector<Slot> slots_;  // a power of two of them, at most half in use
  std::string keys_;
  std::size_t count_ = 0;
};

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_KEY_TABLE_H_
