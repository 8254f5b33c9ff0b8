// The text of bfolio-admin export for a list: syncterm.lst, CSV or JSON
// (admin/board_formats.h), each board with its probe results from the
// board-state file (LastConnected in syncterm.lst where it answered; the
// probe's columns in CSV and JSON).
#ifndef BOARDFOLIO_ADMIN_BOARD_EXPORT_H_
#define BOARDFOLIO_ADMIN_BOARD_EXPORT_H_

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "admin/listed_board.h"
#include "common/board_state.h"

namespace admin {

using ProbeResults = std::vector<std::optional<bbs::ProbeResult>>;

// format is "syncterm", "csv" or "json"; probes is empty or one per board.
std::string ExportText(const std::string& format, const std::vector<Listed>& boards,
                       const ProbeResults& probes);

// Where an export's text goes, a part at a time, in order; false (with
// *error) ends the export.
using TextSink = std::function<bool(std::string_view part, std::string* error)>;

// The same for List.dat itself in one walk, with the list's lock held by
// the caller: the text goes to `sink` in parts of a few hundred KiB, so memory
// holds neither the boards nor the whole text.
bool ExportList(const std::string& format, const TextSink& sink, std::string* error);

}  // namespace admin

#endif  // BOARDFOLIO_ADMIN_BOARD_EXPORT_H_
