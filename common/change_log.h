// BFOLIO.LOG, the door directory's record of who changed what: one line for
// each board added, edited, deleted or given an advertisement, and for the
// sysop tool's imports and repairs. A line is five fields joined by tabs:
//
//   2026-12-24 07:15:02<TAB>3<TAB>JOHN SMITH<TAB>add<TAB>#4 Starbase BBS
//
// the local time, the node (BFOLIO_NODE, "1" without it, "admin" for the
// sysop tool), the caller, what was done and the board: its record number
// at the time and its name. Tabs and control characters in a caller's or
// board's name become blanks. Lines end in LF.
//
// Every program appends through AppendLog, which takes the log's own lock
// (a short wait) and appends the whole line in one write. A log that cannot
// be locked or written is left alone: the call says why and the caller goes
// on, since no change to the list is ever held up by its log.
#ifndef BOARDFOLIO_COMMON_CHANGE_LOG_H_
#define BOARDFOLIO_COMMON_CHANGE_LOG_H_

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace bbs {

inline constexpr const char* kLogName = "BFOLIO.LOG";
inline constexpr const char* kAdminNode = "admin";

// kSend, kReceive and kRefuse are the shared directory's (bfolio-admin
// share): what it sent, what it merged, and what it would not take.
enum class Change { kAdd, kEdit, kDelete, kAdvert, kImport, kRepair, kSend, kReceive, kRefuse };

struct LogEntry {
  Change what;
  std::string caller;
  int recordNumber = 0;   // 0: no single board (an import or a repair)
  std::string board;      // the board's name, or what the change covered
  std::string node = "";  // "" for this process's node
};

// "add", "edit", "delete", "advert", "import", "repair", "send", "receive"
// or "refuse".
const char* ChangeName(Change what);

// The line (with its LF) for an entry at `when`.
std::string LogLine(const LogEntry& entry, std::time_t when);

// Appends the entry's line to BFOLIO.LOG in the current directory. False
// with *error naming the log when it cannot; nothing else happens then.
bool AppendLog(const LogEntry& entry, std::string* error);
// Several entries under one lock, in one write.
bool AppendLogs(const std::vector<LogEntry>& entries, std::string* error);
// The same for callers that go on whatever happens.
void Log(const LogEntry& entry);

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_CHANGE_LOG_H_
