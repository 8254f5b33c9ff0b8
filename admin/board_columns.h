// The sysop tool's tables of boards: CSV (RFC 4180, a header line, CR LF)
// and JSON (an array of objects), both UTF-8, with the same columns:
//
//   record name sysop cosysop number address location maxbaud software
//   hours access cost audience nodes description1 description2
//   description3 network1 node1 ... network5 node5 owner hasadvert
//
// Text columns are the fields trimmed, converted from code page 437; a
// control character (1-31, 127), which reading refuses, is written as the
// door's screens show it, "?", so that what is written reads back. In CSV,
// a cell that a spreadsheet would take for a formula, one beginning with
// =, +, -, @, a tab or a CR, gets a "'" in front, which reading takes off
// again. The
// address is "" for a board without one; access, cost, audience, nodes,
// record and hasadvert are numbers. record is the board's place in
// List.dat, as list and show number it, not its 16-bit RecordNumber, which
// wraps past 32,767. Reading takes any of the columns in any
// order (CSV by its header, letter case ignored) and needs "name"; record,
// owner and hasadvert are not read back, since an imported board is placed,
// owned and flagged by the import.
//
// After them come the probe's results from the board-state file, which are
// not read back either: lastanswered and lastfailure (ISO 8601 UTC times,
// "" or null for none), failurereason, and the numbers attempts and
// successes (0 for a board never probed).
//
// This file owns the table of those columns, where each one's field lies
// in a record, and the rules writing and reading share (the formula mark,
// control characters); admin/board_formats.h writes the tables and
// admin/board_table_read.h reads them.
#ifndef BOARDFOLIO_ADMIN_BOARD_COLUMNS_H_
#define BOARDFOLIO_ADMIN_BOARD_COLUMNS_H_

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string_view>

#include "common/bbs_record.h"

namespace admin {

// A set of the columns above, by name: which ones a table gave for a board.
using ColumnSet = std::uint32_t;
ColumnSet ColumnsNamed(std::initializer_list<const char*> names);
// Copies the fields of the columns in `given` from one record to another.
void CopyColumns(const bbs::BbsRecord& from, ColumnSet given, bbs::BbsRecord* to);

// The tables' own workings, for their writer and reader.
namespace table {

// kPosition: the board's place in List.dat, which its 16-bit RecordNumber
// gives only up to 32,767.
enum class Kind { kText, kNumber, kAddress, kPosition };

struct Column {
  const char* name;
  Kind kind;
  int index;      // which field of that kind, see FieldOf / NumberOf
  bool readBack;  // taken from a table by an import
};

inline constexpr Column kColumns[] = {
    {"record", Kind::kPosition, 0, false},   {"name", Kind::kText, 0, true},
    {"sysop", Kind::kText, 1, true},         {"cosysop", Kind::kText, 2, true},
    {"number", Kind::kText, 3, true},        {"address", Kind::kAddress, 0, true},
    {"location", Kind::kText, 4, true},      {"maxbaud", Kind::kText, 5, true},
    {"software", Kind::kText, 6, true},      {"hours", Kind::kText, 7, true},
    {"access", Kind::kNumber, 1, true},      {"cost", Kind::kNumber, 2, true},
    {"audience", Kind::kNumber, 3, true},    {"nodes", Kind::kNumber, 4, true},
    {"description1", Kind::kText, 8, true},  {"description2", Kind::kText, 9, true},
    {"description3", Kind::kText, 10, true}, {"network1", Kind::kText, 11, true},
    {"node1", Kind::kText, 12, true},        {"network2", Kind::kText, 13, true},
    {"node2", Kind::kText, 14, true},        {"network3", Kind::kText, 15, true},
    {"node3", Kind::kText, 16, true},        {"network4", Kind::kText, 17, true},
    {"node4", Kind::kText, 18, true},        {"network5", Kind::kText, 19, true},
    {"node5", Kind::kText, 20, true},        {"owner", Kind::kText, 21, false},
    {"hasadvert", Kind::kNumber, 5, false},
};
static_assert(std::size(kColumns) <= 32, "a ColumnSet has a bit for each column");

// Text fields by index: 0 name, 1 sysop, 2 cosysop, 3 number, 4 location,
// 5 maxbaud, 6 software, 7 hours, 8-10 description, 11-20 network/node
// pairs, 21 owner.
struct TextField {
  char* data;
  int width;
};
TextField FieldOf(bbs::BbsRecord& r, int index);
// The numbers by index: 1 access, 2 cost, 3 audience, 4 nodes, 5 hasadvert.
bbs::LeInt16& NumberOf(bbs::BbsRecord& r, int index);

// The column of a name, letter case ignored; nullptr for none.
const Column* FindColumn(std::string_view name);

inline ColumnSet BitOf(const Column& c) {
  return ColumnSet{1} << (&c - kColumns);
}

inline bool IsControl(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F;
}

// A cell a spreadsheet would take for a formula (OWASP's CSV injection
// advice): one that begins with =, +, -, @, a tab or a CR. Such a cell is
// written with a "'" in front, and so is one that would read as so marked
// ("'=x" becomes "''=x"), so that reading the mark off gives back exactly
// the value written.
bool NeedsMark(std::string_view cell);
// A cell as read, its mark taken off.
std::string_view Unmarked(std::string_view cell);

}  // namespace table
}  // namespace admin

#endif  // BOARDFOLIO_ADMIN_BOARD_COLUMNS_H_
