// The record's rules: the advertisement name, the name match, the
// ownership test and empty network slots.
#include "common/bbs_record.h"

#include <cstring>

#include "common/board_state.h"
#include "door/text.h"

namespace bbs {
namespace {

// A text of blanks only gives an empty view, since no last character is found.
std::string_view TrimRight(std::string_view text) {
  std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

}  // namespace

bool HoldsBoard(const BbsRecord& record, long position) {
  if (record.RecordNumber != 0) return true;
  if (position % 65536 != 0) return false;
  static const BbsRecord kZero{};
  // The record consists of byte arrays, so it has no padding and memcmp sees stored bytes only.
  return std::memcmp(&record, &kZero, sizeof record) != 0;
}

std::string AdvertName(long position) {
  return "AD_" + std::to_string(position);
}

bool NameMatches(std::string_view typedName, const BbsRecord& record) {
  FixedText<30> fitted;
  // Assigning pads or cuts to 30 characters, so both sides of the comparison have the same length
  // and trailing blanks make no difference.
  fitted = typedName;
  return door::SameIgnoringCase(fitted.view(), record.BbsName.view());
}

bool MayChange(std::string_view typedName, const BbsRecord& record, std::string_view userName,
               std::string_view sysopName, Right right) {
  if (!NameMatches(typedName, record)) return false;
  const bool sysop = door::SameIgnoringCase(userName, sysopName);
  // Owner is blank-filled to 40 characters, so it has to be trimmed before it can equal a user
  // name.
  if (!sysop && !door::SameIgnoringCase(TrimRight(userName), TrimRight(record.Owner.view())))
    return false;
  BoardState state;
  bool found = false;
  std::string error;
  if (!FindState(kStateName, record, &state, &found, &error)) return false;
  // A board without a line in the state file counts as one of our own.
  if (!found || !IsReceived(state)) return true;
  return right == Right::kDelete && sysop;
}

bool NetworkSlotEmpty(const BbsRecord& record, int slot) {
  if (slot < 0 || slot >= kNetworkSlots) return true;  // no such slot holds a network
  const FixedText<30>& name = record.NetworkName[slot];
  // Letter case counts here, unlike in NameMatches: "no network" is taken as a network's name.
  return name.IsBlank() || TrimRight(name.view()) == "No Network";
}

}  // namespace bbs
