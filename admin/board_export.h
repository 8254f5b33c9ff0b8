// The text of bfolio-admin export for a list: syncterm.lst, CSV or JSON
// (admin/board_formats.h), each board with its probe results from the
// board-state file (LastConnected in syncterm.lst where it answered; the
// probe's columns in CSV and JSON).
#ifndef BOARDFOLIO_ADMIN_BOARD_EXPORT_H_
#define BOARDFOLIO_ADMIN_BOARD_EXPORT_H_

#include <optional>
#include <string>
#include <vector>

#include "admin/listed_board.h"
#include "common/board_state.h"

namespace admin {

using ProbeResults = std::vector<std::optional<bbs::ProbeResult>>;

// format is "syncterm", "csv" or "json"; probes is empty or one per board.
std::string ExportText(const std::string& format, const std::vector<Listed>& boards,
                       const ProbeResults& probes);

// The same for List.dat itself in one walk, with the list's lock held by
// the caller: memory holds the text, never the boards.
bool ExportList(const std::string& format, std::string* text, std::string* error);

}  // namespace admin

#endif  // BOARDFOLIO_ADMIN_BOARD_EXPORT_H_
