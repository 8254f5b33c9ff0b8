/*
 * Decides whether a record of the board list meets a search. FindSearch turns a key into a row of
 * a fixed table, which says how the criterion is asked for and, for text searches, which bytes of
 * the record to look at. Matches reads those bytes straight from the record and leaves the
 * comparison to Contains; a statistics search compares a 16-bit number instead.
 */
#include "search/search_kinds.h"

#include <array>
#include <cstddef>

#include "door/text.h"

namespace search {
namespace {

constexpr const char* kNoMore = "                            No more matches found";
constexpr const char* kNone = "                               No matches found";

// The field of the record a search reads: its offset and width.
#define FIELD(name) offsetof(bbs::BbsRecord, name), sizeof(bbs::BbsRecord::name)

constexpr std::array<SearchKind, 10> kSearches = {{
    {'A', Ask::kTyped, "Full or Partial BBS name to search for:", FIELD(BbsName), kNoMore},
    {'B', Ask::kTyped, "Full or Partial SysOp name to search for:", FIELD(BbsSysop), kNone},
    {'C', Ask::kTyped, "Full or Partial Co-SysOp name to search for:", FIELD(BbsCoSysop), kNone},
    {'D', Ask::kTyped, "Full or Partial BBS Number to search for:", FIELD(BbsNumber), kNone},
    {'E', Ask::kTyped, "Full or Partial Location to search for:", FIELD(Location), kNone},
    {'F', Ask::kSoftware, nullptr, FIELD(Software), kNone},
    {'G', Ask::kBaudRate, nullptr, FIELD(MaxBaud), kNone},
    {'H', Ask::kTyped, "BBS Hours to search By:", FIELD(Hours), kNone},
    {'I', Ask::kStats, nullptr, 0, sizeof(bbs::LeInt16), kNone},  // the field is asked for
    {'J', Ask::kTyped, "Full or Partial internet address to search for:", FIELD(Address), kNone},
}};

#undef FIELD

}  // namespace

// Compares exactly, so a lower-case key finds nothing and gives null. The pointer stays valid for
// the whole run, since the table is static.
const SearchKind* FindSearch(char key) {
  for (const SearchKind& kind : kSearches)
    if (kind.key == key) return &kind;
  return nullptr;
}

// Finds the text anywhere in the field, whatever the case: "oar" is in "BOARD". An empty text is
// found in any field, so it matches every record.
bool Contains(std::string_view field, std::string_view text) {
  if (text.size() > field.size()) return false;
  // Fields are at most 30 characters: upper-case into a small buffer once.
  char upper[64];
  std::size_t n = field.size() < sizeof upper ? field.size() : sizeof upper;
  for (std::size_t i = 0; i < n; ++i) upper[i] = door::UpperChar(field[i]);
  char wanted[64];
  std::size_t m = text.size() < sizeof wanted ? text.size() : sizeof wanted;
  for (std::size_t i = 0; i < m; ++i) wanted[i] = door::UpperChar(text[i]);
  return std::string_view(upper, n).find(std::string_view(wanted, m)) != std::string_view::npos;
}

bool Matches(const Criterion& criterion, const bbs::BbsRecord& record) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
  // The table's offset and width are not used for this kind; statOffset names the field.
  if (criterion.kind->ask == Ask::kStats) {
    // Low byte first: 0x2C, 0x01 gives 0x012C, or 300. The cast to short brings back the sign, so
    // 0xFF, 0xFF gives -1.
    int value =
        static_cast<short>(bytes[criterion.statOffset] | (bytes[criterion.statOffset + 1] << 8));
    return value == criterion.statValue;
  }
  std::string_view field(reinterpret_cast<const char*>(bytes) + criterion.kind->offset,
                         static_cast<std::size_t>(criterion.kind->width));
  return Contains(field, criterion.text);
}

}  // namespace search
