/*
 * Implements a hash table with linear probing. Insert and Find hash the key, and SlotOf walks from
 * the hash's low bits to the matching or first free slot. Insert grows the table before it looks,
 * so free slots remain to end that walk; keys are not removed, so a free slot proves absence.
 */
#include "common/key_table.h"

#include <functional>

namespace bbs {
namespace {

std::uint32_t HashOf(std::string_view key) {
  const std::uint64_t hash = std::hash<std::string_view>{}(key);
  return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

}  // namespace

void KeyTable::Reserve(std::size_t count) {
  std::size_t slots = 16;
  while (slots < count * 2) slots *= 2;
  if (slots > slots_.size()) Grow(slots);
}

// The slot that holds `key`, or the free one where it would go.
std::size_t KeyTable::SlotOf(std::uint32_t hash, std::string_view key) const {
  // Works as a remainder because the size is a power of two; there must be slots already.
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& s = slots_[at];
    if (s.length == kFree) return at;
    if (s.hash == hash && s.length == key.size() &&
        std::string_view(keys_.data() + s.offset, s.length) == key)
      return at;
  }
}

void KeyTable::Grow(std::size_t slots) {
  std::vector<Slot> old(slots, Slot{});
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& s : old) {
    if (s.length == kFree) continue;
    // The old keys are distinct, so only a free slot is sought.
    std::size_t at = s.hash & mask;
    while (slots_[at].length != kFree) at = (at + 1) & mask;
    slots_[at] = s;
  }
}

std::uint32_t& KeyTable::Insert(std::string_view key, std::uint32_t value, bool* added) {
  // With 16 slots, the ninth key makes 18 > 16 and doubles them.
  if ((count_ + 1) * 2 > slots_.size()) Grow(slots_.empty() ? 16 : slots_.size() * 2);
  const std::uint32_t hash = HashOf(key);
  Slot& s = slots_[SlotOf(hash, key)];
  if (added) *added = s.length == kFree;
  if (s.length == kFree) {
    s = {hash, static_cast<std::uint32_t>(keys_.size()), static_cast<std::uint32_t>(key.size()),
         value};
    keys_ += key;
    ++count_;
  }
  return s.value;
}

void KeyTable::Prefetch(std::string_view key) const {
  if (!slots_.empty()) __builtin_prefetch(&slots_[HashOf(key) & (slots_.size() - 1)]);
}

const std::uint32_t* KeyTable::Find(std::string_view key) const {
  if (count_ == 0) return nullptr;
  const Slot& s = slots_[SlotOf(HashOf(key), key)];
  return s.length == kFree ? nullptr : &s.value;
}

}  // namespace bbs
