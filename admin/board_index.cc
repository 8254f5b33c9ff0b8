// Three tables of keys, one per way two boards can be the same.
#include "admin/board_index.h"

#include <algorithm>

#include "common/bbs_address.h"
#include "door/text.h"

namespace admin {
namespace {

// The key is a view into the record, so it is good only while the record lives; KeysOf copies it.
std::string_view NumberKey(const bbs::BbsRecord& r) {
  return door::TrimmedView(r.BbsNumber.view());
}

void NameKey(const bbs::BbsRecord& r, std::string* key) {
  key->assign(door::TrimmedView(r.BbsName.view()));
  for (char& c : *key) c = door::UpperChar(c);
}

// "HOST PORT", "" for a board without a usable address.
void AddressKey(const bbs::BbsRecord& r, std::string* key) {
  // Cleared first because the string is reused: an address that does not parse must leave "", not
  // the previous board's key.
  key->clear();
  bbs::InternetAddress a;
  std::string_view host;
  std::string ignored;
  if (!bbs::ParseAddressView(bbs::AddressView(r), &a, &host, &ignored)) return;
  key->assign(host);
  for (char& c : *key) c = door::UpperChar(c);
  *key += ' ';
  *key += std::to_string(a.EffectivePort());
}

// Keeps the smallest id over successive calls: a number held by board 7 and a name held by board 3
// give 3. A miss leaves *best alone.
void Look(const bbs::KeyTable& table, std::string_view key, std::size_t* best, bool* found) {
  const std::uint32_t* at = table.Find(key);
  if (at == nullptr) return;
  *best = *found ? std::min<std::size_t>(*best, *at) : *at;
  *found = true;
}

}  // namespace

std::string SameAs(const bbs::BbsRecord& board, const bbs::BbsRecord& listed) {
  const std::string_view number = NumberKey(board);
  // Two boards without a number are not the same for that; blank names get no such exception.
  if (!number.empty() && number == NumberKey(listed)) return "number";
  if (door::SameIgnoringCase(door::TrimText(board.BbsName.view()),
                             door::TrimText(listed.BbsName.view())))
    return "name";
  const std::string address = bbs::AddressText(board);
  if (!address.empty() && bbs::SameAddressText(address, bbs::AddressText(listed))) return "address";
  return "";
}

void BoardIndex::Reserve(std::size_t count) {
  numbers_.Reserve(count);
  names_.Reserve(count);
  addresses_.Reserve(count);
}

void BoardIndex::KeysOf(const bbs::BbsRecord& board) {
  number_.assign(NumberKey(board));
  NameKey(board, &name_);
  AddressKey(board, &address_);
}

void BoardIndex::AddKeys(std::size_t id) {
  // Ids are stored in 32 bits, so a larger one would be cut.
  const auto value = static_cast<std::uint32_t>(id);
  if (!number_.empty()) numbers_.Insert(number_, value);  // the first board with a key keeps it
  // Entered even when blank, so a second nameless board counts as a duplicate, as in SameAs.
  names_.Insert(name_, value);
  if (!address_.empty()) addresses_.Insert(address_, value);
}

void BoardIndex::Add(std::size_t id, const bbs::BbsRecord& board) {
  KeysOf(board);
  AddKeys(id);
}

// Overwrites the shared key strings, so even look-ups on one index must not run at the same time.
bool BoardIndex::Find(const bbs::BbsRecord& board, std::size_t* id) {
  KeysOf(board);
  // The three slots come from memory at once.
  numbers_.Prefetch(number_);
  names_.Prefetch(name_);
  addresses_.Prefetch(address_);
  bool found = false;
  if (!number_.empty()) Look(numbers_, number_, id, &found);
  Look(names_, name_, id, &found);
  if (!address_.empty()) Look(addresses_, address_, id, &found);
  return found;
}

bool BoardIndex::AddNew(std::size_t id, const bbs::BbsRecord& board, std::size_t* duplicated) {
  // A duplicate leaves the tables as they were: its other keys, even new ones, are not entered.
  if (Find(board, duplicated)) return false;
  AddKeys(id);  // the keys Find made
  return true;
}

}  // namespace admin
