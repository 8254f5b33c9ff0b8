// Reading the sysop tool's tables of boards, CSV and JSON, for an import:
// the columns of admin/board_columns.h in any order (CSV by its header,
// letter case ignored), "name" needed, the columns not read back passed
// over.
#ifndef BOARDFOLIO_ADMIN_BOARD_TABLE_READ_H_
#define BOARDFOLIO_ADMIN_BOARD_TABLE_READ_H_

#include <string>
#include <string_view>
#include <vector>

#include "admin/board_columns.h"
#include "common/bbs_record.h"

namespace admin {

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

// A record as an import starts it (see TableRead).
bbs::BbsRecord BlankBoard();

}  // namespace admin

#endif  // BOARDFOLIO_ADMIN_BOARD_TABLE_READ_H_
