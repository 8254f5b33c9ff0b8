// The board-state file, LIST.STA, beside List.dat: what the 746-byte record
// has no room for. Each board the directory shares (and each board a probe
// has reached) has one line, a JSON object with its keys in this order:
//
//   {"name":"Starbase BBS","creator":"JOHN SMITH","origin":"21:1/200",
//    "digest":"9c1f0e4a7b2d3c58","created":"2026-12-24T10:00:00Z",
//    "updated":"2026-12-24T10:00:00Z","state":"listed","sbl":{...},
//    "probe":{"last_answered":"2026-12-24T11:00:00Z","last_failure":null,
//             "failure_reason":"","attempts":3,"successes":3}}
//
// (one line on disk, no blanks). Strings are UTF-8; names from records are
// code page 437 converted through door/cp437.h, so they come back byte for
// byte. The fields:
//   name, creator  the board's identity: its BbsName and, for a board made
//                  here, its Owner; for a received board the name its
//                  creator sent from the origin. Trailing blanks trimmed.
//   origin         the FTN address of the system the board comes from; ""
//                  for a board made here.
//   origin_line    that system's origin line text (only for a received
//                  board; the key is left out when empty).
//   digest         16 hex digits, RecordDigest of the record as last sent
//                  (a local board) or as last merged (a received one).
//   created, updated  ISO 8601 UTC times of the board's first and last
//                  change, as its entries carry them.
//   state          "listed"; "deleted" (its origin deleted it: an older
//                  entry never brings it back, a later one does); or
//                  "dropped" (a received board the sysop deleted here: it
//                  stays out and nothing about it travels).
//   sbl            the entry as received, kept whole (absent for a local
//                  board).
//   probe          the last probes' results (absent when never probed).
//
// No file means no state: every board of List.dat was made here by its
// Owner, never sent, never probed. A List.dat record matches the "listed"
// line whose name and creator equal its BbsName and Owner, trailing blanks
// and letter case ignored. The door programs only read the file, a line at
// a time; only the sysop tool writes it, under the list's exclusive lock.
#ifndef BOARDFOLIO_COMMON_BOARD_STATE_H_
#define BOARDFOLIO_COMMON_BOARD_STATE_H_

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/bbs_record.h"

namespace bbs {

// The file's name, spelt so wherever it is read or written: only the sysop
// tool makes it, always so, and a look-up ignoring case would read the
// whole folder (thousands of advertisement files) whenever there is none.
inline constexpr const char* kStateName = "LIST.STA";

struct ProbeResult {
  std::string lastAnswered;   // ISO time, "" = never (null in the file)
  std::string lastFailure;    // ISO time, "" = never
  std::string failureReason;  // "connection refused", "timed out", ...
  long attempts = 0;
  long successes = 0;
};

enum class Standing { kListed, kDeleted, kDropped };

struct BoardState {
  std::string name;        // code page 437, as the record holds it, trimmed
  std::string creator;     // code page 437, trimmed
  std::string origin;      // "" for a board made here
  std::string originLine;  // the origin system's own name for itself
  std::string digest;
  std::string created;
  std::string updated;
  Standing standing = Standing::kListed;
  std::string sbl;  // the received entry's JSON, "" for none
  std::optional<ProbeResult> probe;
};

// "listed", "deleted" or "dropped".
const char* StandingName(Standing standing);
bool IsReceived(const BoardState& state);

// The state's line, without its LF.
std::string StateLine(const BoardState& state);
void AppendStateLine(const BoardState& state, std::string* out);
// One line back; false with why it is not a state line.
bool ParseStateLine(std::string_view line, BoardState* state, std::string* why);

// Whether the line is the record's (see above): a listed line of the same
// name and creator.
bool StateMatches(const BoardState& state, const BbsRecord& record);
// A record field's text: up to its first NUL (old lists hold zero bytes),
// blanks trimmed.
std::string FieldText(std::string_view field);
// A name or creator as matching compares it: FieldText, upper-cased.
std::string IdentityKey(std::string_view text);

// A 64-bit hash (16 lower-case hex digits; FNV-1a's prime over eight bytes
// at a time) of the record's bytes but RecordNumber and HasAdvert, which a
// rebuild changes without changing the board.
std::string RecordDigest(const BbsRecord& record);

// Calls `each` for every line of the file at `path` until it returns false.
// A missing file has no lines. A line that cannot be read is skipped and,
// when `skipped` is given, named there ("LIST.STA line 3: <why>"). False
// with *error only when the file is there but cannot be read.
bool ForEachState(const std::string& path, const std::function<bool(const BoardState&)>& each,
                  std::string* error, std::vector<std::string>* skipped = nullptr);
// Every line into *states.
bool ReadStates(const std::string& path, std::vector<BoardState>* states, std::string* error,
                std::vector<std::string>* skipped = nullptr);
// The line that matches the record, in one pass: *found says whether there is
// one.
bool FindState(const std::string& path, const BbsRecord& record, BoardState* state, bool* found,
               std::string* error);

// The file's whole text for these states.
std::string StateText(const std::vector<BoardState>& states);
// Replaces the file at `path` (written aside, then renamed).
bool WriteStates(const std::string& path, const std::vector<BoardState>& states,
                 std::string* error);

// The current time as the file keeps it: "2026-12-24T10:00:00Z".
std::string IsoNow();

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_BOARD_STATE_H_
