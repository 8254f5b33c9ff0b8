// Each format built a board at a time into one buffer, handed on whole
// whenever it has filled.
#include "admin/board_export.h"

#include "admin/board_formats.h"
#include "admin/probe_store.h"
#include "common/last_answered.h"
#include "common/list_file.h"
#include "common/list_walk.h"
#include "common/syncterm_list.h"

namespace admin {
namespace {

// A part handed to the sink: large enough that few system calls write
// it, small enough to stay in the processor's cache.
constexpr std::size_t kPartSize = 256 * 1024;

const bbs::ProbeResult* ProbeOf(const ProbeResults& probes, std::size_t k) {
  return k < probes.size() && probes[k] ? &*probes[k] : nullptr;
}

// The text of one format, a board at a time.
class Exporter {
 public:
  Exporter(const std::string& format, std::size_t boards, std::string* text)
      : format_(format), text_(*text) {
    if (format_ == "syncterm") writer_.Reserve(boards);
    if (format_ == "csv") text_ += CsvHeader();
    if (format_ == "json") text_.push_back('[');
  }
  void Add(const bbs::BbsRecord& record, long position, const bbs::ProbeResult* probe) {
    if (format_ == "syncterm") {
      std::time_t answered = 0;
      if (!probe || !bbs::ParseIsoTime(probe->lastAnswered, &answered)) answered = 0;
      writer_.AppendEntry(record, position, answered, &text_);
    } else if (format_ == "csv") {
      AppendCsvRow(record, position, probe, &text_);
    } else {
      text_ += count_ == 0 ? "\n" : ",\n";
      AppendJsonObject(record, position, probe, &text_);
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

bool ExportList(const std::string& format, const TextSink& sink, std::string* error) {
  ProbeIndex probes;
  bbs::ListFile list;
  if (!probes.Read(error) || !list.Open(error)) return false;
  std::string part;
  part.reserve(kPartSize + 4096);  // a board's text past the mark, as a rule
  Exporter exporter(format, static_cast<std::size_t>(list.RecordCount()), &part);
  bool handed = true;
  if (!bbs::ForEachBoard(
          list,
          [&](long position, const bbs::BbsRecord& r) {
            exporter.Add(r, position, probes.Find(r));
            if (part.size() < kPartSize) return bbs::Walk::kGoOn;
            handed = sink(part, error);
            part.clear();
            return handed ? bbs::Walk::kGoOn : bbs::Walk::kStop;
          },
          error) ||
      !handed)
    return false;
  exporter.Finish();
  return sink(part, error);
}

std::string ExportText(const std::string& format, const std::vector<Listed>& boards,
                       const ProbeResults& probes) {
  std::string text;
  Exporter exporter(format, boards.size(), &text);
  for (std::size_t k = 0; k < boards.size(); ++k)
    exporter.Add(boards[k].record, boards[k].position, ProbeOf(probes, k));
  exporter.Finish();
  return text;
}

}  // namespace admin
