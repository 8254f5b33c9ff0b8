// Text export of the list.
#include "main/list_export.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "common/bbs_address.h"
#include "common/list_file.h"
#include "common/syncterm_list.h"
#include "door/dos_name.h"

namespace bfmain {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

std::string Run(char c, int n) {
  return std::string(n, c);
}

bool Fail(Failure kind, const std::string& message, Fault* fault) {
  fault->kind = kind;
  fault->message = message;
  return false;
}

}  // namespace

std::string BoardLine(const bbs::BbsRecord& r) {
  std::string line;
  line.reserve(75);
  line += r.BbsName.view();
  line += Run(' ', 7);
  line += r.BbsNumber.view();
  line += Run(' ', 17);
  line += r.MaxBaud.view();
  return line;
}

std::string DownloadHeading() {
  const std::string rule = Run('\xCD', 79) + "\r\n";
  return rule + Run('\xB0', 5) + Run('\xB1', 4) + Run('\xB2', 4) + Run('\xDB', 2) +
         " Boardfolio  (Wide-Beta) Ver 2.1a " + Run('\xDB', 2) + Run('\xB2', 4) + Run('\xB1', 4) +
         Run('\xB0', 5) + "\r\n" + rule + "\r\n";
}

std::string DownloadLines(const bbs::BbsRecord& record) {
  std::string lines = BoardLine(record) + "\r\n";
  const std::string address = bbs::AddressText(record);
  if (!address.empty()) lines += Run(' ', 37) + address + "\r\n";
  return lines;
}

bool ExportList(const std::string& listName, const std::string& textName,
                const std::string& heading, Fault* fault) {
  return ExportList(
      listName, textName, heading, [](const bbs::BbsRecord& r) { return BoardLine(r) + "\r\n"; },
      fault);
}

bool ExportList(const std::string& listName, const std::string& textName,
                const std::string& heading,
                const std::function<std::string(const bbs::BbsRecord&)>& boardText, Fault* fault) {
  bbs::ListFile list;
  std::string error;
  if (!list.Open(listName, &error)) return Fail(Failure::kOther, error, fault);
  // An older file under another spelling goes, so the new one has this one.
  const std::string old = door::ResolveName(textName);
  if (old != textName) std::remove(old.c_str());
  const std::string path = textName;
  FilePtr out(std::fopen(path.c_str(), "wb"));
  if (!out)
    return Fail(Failure::kOther, "Cannot create " + path + ": " + std::strerror(errno), fault);
  bool ok = std::fwrite(heading.data(), 1, heading.size(), out.get()) == heading.size();
  bbs::BbsRecord record;
  for (long n = 1; ok; ++n) {
    if (!list.Read(n, &record, &error)) return Fail(Failure::kOther, error, fault);
    if (record.RecordNumber == 0) break;
    std::string line = boardText(record);
    ok = std::fwrite(line.data(), 1, line.size(), out.get()) == line.size();
  }
  if (std::fclose(out.release()) != 0) ok = false;
  if (!ok) return Fail(Failure::kOther, "Cannot write " + path, fault);
  return true;
}

bool WriteShortListFile(Fault* fault) {
  return ExportList(bbs::kListName, kShortListName, "", fault);
}

bool WriteDownloadFile(Fault* fault) {
  return ExportList(bbs::kListName, kDownloadListName, DownloadHeading(), DownloadLines, fault);
}

bool WriteSyncTermFile(Fault* fault) {
  bbs::SyncTermWriter writer;
  return ExportList(
      bbs::kListName, bbs::kSyncTermListName, "",
      [&writer](const bbs::BbsRecord& r) { return writer.Entry(r); }, fault);
}

}  // namespace bfmain
