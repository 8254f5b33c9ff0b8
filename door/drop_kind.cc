/*
 * Turns a drop file kind into its word by scanning a fixed table from the front. A kind without a
 * row falls through to the same empty word that kNone has.
 */
#include "door/drop_kind.h"

namespace door {
namespace {

struct KindWord {
  DropKind kind;
  std::string_view word;
};

constexpr KindWord kWords[] = {
    {DropKind::kNone, ""},         {DropKind::kPcb14, "PCB14"},     {DropKind::kPcb121, "PCB121"},
    {DropKind::kPcb122, "PCB122"}, {DropKind::kDoorSys, "DOORSYS"}, {DropKind::kDoor32, "DOOR32"},
    {DropKind::kRbbs, "RBBS"},     {DropKind::kWildcat, "WILDCAT"}, {DropKind::kLocal, "LOCAL"},
};

}  // namespace

std::string_view DropKindWord(DropKind kind) {
  for (const KindWord& w : kWords)
    if (w.kind == kind) return w.word;
  return "";
}

}  // namespace door
