// Each format built in one string, reserved ahead.
#include "admin/board_export.h"

#include "admin/board_formats.h"
#include "common/last_answered.h"
#include "common/syncterm_list.h"

namespace admin {
namespace {

const bbs::ProbeResult* ProbeOf(const ProbeResults& probes, std::size_t k) {
  return k < probes.size() && probes[k] ? &*probes[k] : nullptr;
}

}  // namespace

std::string ExportText(const std::string& format, const std::vector<Listed>& boards,
                       const ProbeResults& probes) {
  std::string text;
  text.reserve(boards.size() * 256);
  if (format == "syncterm") {
    bbs::SyncTermWriter writer;
    for (std::size_t k = 0; k < boards.size(); ++k) {
      const bbs::ProbeResult* probe = ProbeOf(probes, k);
      std::time_t answered = 0;
      if (!probe || !bbs::ParseIsoTime(probe->lastAnswered, &answered)) answered = 0;
      text += writer.Entry(boards[k].record, answered);
    }
  } else if (format == "csv") {
    text = CsvHeader();
    for (std::size_t k = 0; k < boards.size(); ++k)
      text += CsvRow(boards[k].record, ProbeOf(probes, k));
  } else {
    text = "[\n";
    for (std::size_t k = 0; k < boards.size(); ++k)
      text +=
          JsonObject(boards[k].record, ProbeOf(probes, k)) + (k + 1 < boards.size() ? ",\n" : "\n");
    text += "]\n";
  }
  return text;
}

}  // namespace admin
