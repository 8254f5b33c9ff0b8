// Each format built in one string, reserved ahead.
#include "admin/board_export.h"

#include "admin/board_formats.h"
#include "admin/probe_store.h"
#include "common/last_answered.h"
#include "common/list_file.h"
#include "common/list_walk.h"
#include "common/syncterm_list.h"

namespace admin {
namespace {

const bbs::ProbeResult* ProbeOf(const ProbeResults& probes, std::size_t k) {
  return k < probes.size() && probes[k] ? &*probes[k] : nullptr;
}

// The text of one format, a board at a time.
class Exporter {
 public:
  Exporter(const std::string& format, std::string* text) : format_(format), text_(*text) {
    if (format_ == "csv") text_ = CsvHeader();
    if (format_ == "json") text_.push_back('[');
  }
  void Add(const bbs::BbsRecord& record, const bbs::ProbeResult* probe) {
    if (format_ == "syncterm") {
      std::time_t answered = 0;
      if (!probe || !bbs::ParseIsoTime(probe->lastAnswered, &answered)) answered = 0;
      text_ += writer_.Entry(record, answered);
    } else if (format_ == "csv") {
      AppendCsvRow(record, probe, &text_);
    } else {
      text_ += count_ == 0 ? "\n" : ",\n";
      AppendJsonObject(record, probe, &text_);
    }
    ++count_;
  }
  void Finish() {
    if (format_ == "json") text_ += "\n]\n";
  }

 private:
  const std::string& format_;
  std::string& text_;
  bbs::SyncTermWriter writer_;
  long count_ = 0;
};

}  // namespace

bool ExportList(const std::string& format, std::string* text, std::string* error) {
  ProbeIndex probes;
  bbs::ListFile list;
  if (!probes.Read(error) || !list.Open(error)) return false;
  text->clear();
  text->reserve(static_cast<std::size_t>(list.RecordCount() * 400));
  Exporter exporter(format, text);
  if (!bbs::ForEachBoard(
          list,
          [&](long, const bbs::BbsRecord& r) {
            exporter.Add(r, probes.Find(r));
            return bbs::Walk::kGoOn;
          },
          error))
    return false;
  exporter.Finish();
  return true;
}

std::string ExportText(const std::string& format, const std::vector<Listed>& boards,
                       const ProbeResults& probes) {
  std::string text;
  Exporter exporter(format, &text);
  for (std::size_t k = 0; k < boards.size(); ++k)
    exporter.Add(boards[k].record, ProbeOf(probes, k));
  exporter.Finish();
  return text;
}

}  // namespace admin
