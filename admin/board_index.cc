// Three hash maps, one per way two boards can be the same.
#include "admin/board_index.h"

#include <algorithm>

#include "common/bbs_address.h"
#include "door/text.h"

namespace admin {
namespace {

std::string NumberKey(const bbs::BbsRecord& r) {
  return door::TrimText(r.BbsNumber.view());
}

std::string NameKey(const bbs::BbsRecord& r) {
  std::string name = door::TrimText(r.BbsName.view());
  for (char& c : name) c = door::UpperChar(c);
  return name;
}

std::string AddressKey(const bbs::BbsRecord& r) {
  bbs::InternetAddress a;
  std::string ignored;
  if (!bbs::ParseAddress(bbs::AddressText(r), &a, &ignored)) return "";
  std::string host = a.host;
  for (char& c : host) c = door::UpperChar(c);
  return host + " " + std::to_string(a.EffectivePort());
}

void Note(std::unordered_map<std::string, std::size_t>& map, const std::string& key,
          std::size_t id) {
  map.emplace(key, id);  // the first board with the key keeps it
}

void Look(const std::unordered_map<std::string, std::size_t>& map, const std::string& key,
          std::size_t* best, bool* found) {
  const auto at = map.find(key);
  if (at == map.end()) return;
  *best = *found ? std::min(*best, at->second) : at->second;
  *found = true;
}

}  // namespace

std::string SameAs(const bbs::BbsRecord& board, const bbs::BbsRecord& listed) {
  const std::string number = NumberKey(board);
  if (!number.empty() && number == NumberKey(listed)) return "number";
  if (door::SameIgnoringCase(door::TrimText(board.BbsName.view()),
                             door::TrimText(listed.BbsName.view())))
    return "name";
  const std::string address = bbs::AddressText(board);
  if (!address.empty() && bbs::SameAddressText(address, bbs::AddressText(listed))) return "address";
  return "";
}

void BoardIndex::Reserve(std::size_t count) {
  numbers_.reserve(count);
  names_.reserve(count);
  addresses_.reserve(count);
}

void BoardIndex::Add(std::size_t id, const bbs::BbsRecord& board) {
  if (const std::string number = NumberKey(board); !number.empty()) Note(numbers_, number, id);
  Note(names_, NameKey(board), id);
  if (const std::string address = AddressKey(board); !address.empty())
    Note(addresses_, address, id);
}

bool BoardIndex::Find(const bbs::BbsRecord& board, std::size_t* id) const {
  bool found = false;
  if (const std::string number = NumberKey(board); !number.empty())
    Look(numbers_, number, id, &found);
  Look(names_, NameKey(board), id, &found);
  if (const std::string address = AddressKey(board); !address.empty())
    Look(addresses_, address, id, &found);
  return found;
}

}  // namespace admin
