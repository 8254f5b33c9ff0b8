// Writing the sysop tool's tables of boards, CSV and JSON, with the
// columns and rules of admin/board_columns.h: a row or an object a board,
// each after the board's columns the probe's results.
#ifndef BOARDFOLIO_ADMIN_BOARD_FORMATS_H_
#define BOARDFOLIO_ADMIN_BOARD_FORMATS_H_

#include <string>
#include <string_view>

#include "common/bbs_record.h"
#include "common/board_state.h"

namespace admin {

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

// A JSON string of UTF-8 text, quotes and control characters escaped.
std::string JsonString(const std::string& value);

}  // namespace admin

#endif  // BOARDFOLIO_ADMIN_BOARD_FORMATS_H_
