// Text export of the list.
#include "main/list_export.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "common/bbs_address.h"
#include "common/frame.h"
#include "common/list_file.h"
#include "common/list_lock.h"
#include "common/list_walk.h"
#include "common/syncterm_list.h"
#include "door/dos_name.h"
#include "door/file_lock.h"
#include "door/node_env.h"
#include "door/replace_file.h"

namespace bfmain {
namespace {

// Covers the early returns, where the result of the close no longer matters; the successful path
// in ExportList releases the pointer and checks fclose itself.
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

bool Fail(const std::string& message, std::string* error) {
  *error = message;
  return false;
}

}  // namespace

std::string BoardLine(const bbs::BbsRecord& r) {
  std::string line;
  line.reserve(75);
  line += r.BbsName.view();
  line += bbs::Repeat(' ', 7);
  line += r.BbsNumber.view();
  line += bbs::Repeat(' ', 17);
  line += r.MaxBaud.view();
  return line;
}

// The address takes the number's place only when the number holds nothing but blanks or NULs and
// there is an address; otherwise the line is BoardLine's.
std::string ShortListLine(const bbs::BbsRecord& r) {
  const std::string address = bbs::AddressText(r);
  const std::string_view number = r.BbsNumber.view();
  // The length 2 is needed: built from the literal alone, the view would end at the NUL and leave
  // only the blank in the set.
  if (number.find_first_not_of(std::string_view(" \0", 2)) != std::string_view::npos ||
      address.empty())
    return BoardLine(r);
  constexpr std::size_t kColumn = 14 + 17;  // the number and the blanks after it
  std::string line;
  line.reserve(75);
  line += r.BbsName.view();
  line += bbs::Repeat(' ', 7);
  // At most 30 of the 31 columns go to the address, so at least one blank stands before the baud
  // rate. An address of 12 characters is followed by 19 blanks; one of 45 is cut to 30 and
  // followed by 1.
  line += address.substr(0, kColumn - 1);
  line.resize(line.size() + kColumn - std::min(address.size(), kColumn - 1), ' ');
  line += r.MaxBaud.view();
  return line;
}

std::string DownloadHeading() {
  const std::string rule = bbs::DoubleRule() + "\r\n";
  return rule +
         bbs::ShadeFrame({.light = 5, .medium = 4, .dark = 4, .full = 2},
                         " Boardfolio  (Wide-Beta) Ver 2.1a ") +
         "\r\n" + rule + "\r\n";
}

// Unlike the short list, the address gets a second line of its own and is not cut, and the number
// column stays as the record has it.
std::string DownloadLines(const bbs::BbsRecord& record) {
  std::string lines = BoardLine(record) + "\r\n";
  const std::string address = bbs::AddressText(record);
  if (!address.empty()) lines += std::string(37, ' ') + address + "\r\n";
  return lines;
}

bool ExportList(const std::string& listName, const std::string& textName,
                const std::string& heading, std::string* error) {
  return ExportList(
      listName, textName, heading,
      [](long, const bbs::BbsRecord& r) { return ShortListLine(r) + "\r\n"; }, error);
}

// The list is opened before the text file is touched, so a list that cannot be opened leaves the
// previous export in place.
bool ExportList(const std::string& listName, const std::string& textName,
                const std::string& heading,
                const std::function<std::string(long position, const bbs::BbsRecord&)>& boardText,
                std::string* error) {
  door::FileLock lock;  // whole records only, while the export reads
  // Only the shared list takes the lock; a list under another name is read without it. The lock
  // lasts until the function returns.
  if (listName == bbs::kListName) bbs::LockListForReading(&lock);
  bbs::ListFile list;
  std::string reason;
  if (!list.Open(listName, &reason)) return Fail(reason, error);
  // An older file under another spelling goes, so the new one has this one.
  const std::string path = door::NodePath(textName);  // this node's own file
  const std::string old = door::ResolveName(textName);
  if (old != path) std::remove(old.c_str());
  const int fd = door::OpenOwnFile(path, O_WRONLY | O_CREAT | O_TRUNC, &reason);
  FilePtr out(fd < 0 ? nullptr : ::fdopen(fd, "wb"));
  // Once fdopen succeeds the stream owns the descriptor; when it fails the descriptor is still
  // open and must be closed here.
  if (fd >= 0 && !out) ::close(fd);
  if (!out) return Fail(fd < 0 ? reason : "Cannot create " + path, error);
  bool ok = std::fwrite(heading.data(), 1, heading.size(), out.get()) == heading.size();
  const auto write = [&](long position, const bbs::BbsRecord& record) {
    std::string line = boardText(position, record);
    ok = std::fwrite(line.data(), 1, line.size(), out.get()) == line.size();
    // Stopping at the first short write also keeps a later good write from setting ok back to
    // true.
    return ok ? bbs::Walk::kGoOn : bbs::Walk::kStop;
  };
  if (ok && !bbs::ForEachBoard(list, write, &reason)) return Fail(reason, error);
  // Buffered text may reach the disk only now, so a full disk can first show here. release() keeps
  // FileCloser from closing the stream a second time.
  if (std::fclose(out.release()) != 0) ok = false;
  if (!ok) return Fail("Cannot write " + path, error);
  return true;
}

bool WriteShortListFile(std::string* error) {
  return ExportList(bbs::kListName, kShortListName, "", error);
}

bool WriteDownloadFile(std::string* error) {
  return ExportList(
      bbs::kListName, kDownloadListName, DownloadHeading(),
      [](long, const bbs::BbsRecord& r) { return DownloadLines(r); }, error);
}

bool WriteSyncTermFile(std::string* error) {
  // One writer serves all boards of an export, captured by reference so that what it keeps between
  // entries carries over; each export starts with a new one.
  bbs::SyncTermWriter writer;
  return ExportList(
      bbs::kListName, bbs::kSyncTermListName, "",
      [&writer](long position, const bbs::BbsRecord& r) { return writer.Entry(r, position); },
      error);
}

}  // namespace bfmain
