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
#ifndef BOARDFOLIO_ADMIN_BOARD_FORMATS_H_
#define BOARDFOLIO_ADMIN_BOARD_FORMATS_H_

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "common/bbs_record.h"
#include "common/board_state.h"

namespace admin {

// A set of the columns above, by name: which ones a table gave for a board.
using ColumnSet = std::uint32_t;
ColumnSet ColumnsNamed(std::initializer_list<const char*> names);
// Copies the fields of the columns in `given` from one record to another.
void CopyColumns(const bbs::BbsRecord& from, ColumnSet given, bbs::BbsRecord* to);

// A board's row; `position` is its place in List.dat (1-based, empty
// slots counted), the record column.
std::string CsvHeader();
std::string CsvRow(const bbs::BbsRecord& record, long position,
                   const bbs::ProbeResult* probe = nullptr);
// The same appended to *out, as an export of many boards writes them.
void AppendCsvRow(const bbs::BbsRecord& record, long position, const bbs::ProbeResult* probe,
                  std::string* out);
// "[\n", the objects joined by ",\n", "\n]\n": JsonObject gives one.
std::string JsonObject(const bbs::BbsRecord& record, long position,
                       const bbs::ProbeResult* probe = nullptr);
void AppendJsonObject(const bbs::BbsRecord& record, long position, const bbs::ProbeResult* probe,
                      std::string* out);

// Boards read from a table: each record has the columns given filled in,
// every other field as a new board of the add dialogue would have it
// blank, "Unknown" operators, "No Network" slots, zero flags.
struct TableRead {
  std::vector<bbs::BbsRecord> boards;
  std::vector<std::string> skipped;  // a line each: the row and why
  std::vector<ColumnSet> given;      // for each board, the columns the table gave
};
bool ReadCsv(std::string_view text, TableRead* read, std::string* error);
bool ReadJson(std::string_view text, TableRead* read, std::string* error);

// A JSON string of UTF-8 text, quotes and control characters escaped.
std::string JsonString(const std::string& value);

// A record as an import starts it (see TableRead).
bbs::BbsRecord BlankBoard();

}  // namespace admin

#endif  // BOARDFOLIO_ADMIN_BOARD_FORMATS_H_
