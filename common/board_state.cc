/*
 * Turns board states into one-line JSON objects and back, and reads, searches and replaces the
 * file that holds them. Writing runs from WriteStates through StateText to AppendStateLine;
 * reading runs through ForEachLine, which hands each line that passes a cheap test to
 * ParseStateLine and the result to a callback. The two directions depend on each other: MayBeNamed
 * looks for the exact start that AppendStateLine writes, and kStandingNames serves both. Records
 * are tied to states by IdentityKey on name and creator, and RecordDigest sums up a record's
 * content for later comparison.
 */
#include "common/board_state.h"

#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

#include "common/json.h"
#include "door/cp437.h"
#include "door/replace_file.h"
#include "door/text.h"

namespace bbs {
namespace {

// In the order of Standing: StandingName indexes by the enum value and ParseStateLine casts the
// index back, so the two must change together.
constexpr const char* kStandingNames[] = {"listed", "deleted", "dropped"};

json::Value TimeOrNull(const std::string& iso) {
  return iso.empty() ? json::Value{} : json::Value::String(iso);
}

json::Value ProbeObject(const ProbeResult& p) {
  json::Value v = json::Value::Object();
  v.Set("last_answered", TimeOrNull(p.lastAnswered));
  v.Set("last_failure", TimeOrNull(p.lastFailure));
  v.Set("failure_reason", json::Value::String(p.failureReason));
  v.Set("attempts", json::Value::Number(p.attempts));
  v.Set("successes", json::Value::Number(p.successes));
  return v;
}

// A missing key succeeds and leaves *out as it was, 0 in a fresh ProbeResult. The whole text of a
// number must be used up by strtol: 12 passes, while 1.5 stops at the point and -1 is below zero,
// so both are refused.
bool ReadCount(const json::Value& object, const char* key, long* out) {
  const json::Value* v = object.Find(key);
  if (!v) return true;
  if (v->kind != json::Kind::kNumber) return false;
  char* end = nullptr;
  *out = std::strtol(v->text.c_str(), &end, 10);
  return *end == '\0' && *out >= 0;
}

bool ReadProbe(const json::Value& v, ProbeResult* p, std::string* why) {
  if (v.kind != json::Kind::kObject) return *why = "probe is not an object", false;
  p->lastAnswered = v.StringAt("last_answered");
  p->lastFailure = v.StringAt("last_failure");
  p->failureReason = v.StringAt("failure_reason");
  if (!ReadCount(v, "attempts", &p->attempts) || !ReadCount(v, "successes", &p->successes))
    return *why = "probe counts are not numbers", false;
  return true;
}

// A text member converted back to code page 437.
bool ReadText(const json::Value& line, const char* key, std::string* out, std::string* why) {
  const json::Value* v = line.Find(key);
  if (!v || !v->IsString()) return *why = std::string("no ") + key, false;
  std::string bad;
  if (!door::Utf8ToCp437(v->text, out, &bad))
    return *why = std::string(key) + " holds \"" + bad + "\", not in code page 437", false;
  return true;
}

}  // namespace

const char* StandingName(Standing standing) {
  return kStandingNames[static_cast<int>(standing)];
}

bool IsReceived(const BoardState& state) {
  return !state.origin.empty();
}

void AppendStateLine(const BoardState& s, std::string* out) {
  // Written out directly: the keys in their fixed order.
  const auto text = [out](const char* key, std::string_view value) {
    out->append(key);
    json::AppendQuoted(value, out);
  };
  // Code page 437 text: most is ASCII, which is its own UTF-8.
  const auto cp437 = [&text](const char* key, const std::string& value) {
    bool ascii = true;
    for (char c : value) ascii &= static_cast<unsigned char>(c) < 0x80;
    text(key, ascii ? value : door::Cp437ToUtf8(value));
  };
  // The name has to come first, with no blank before it: MayBeNamed passes over lines by exactly
  // this start.
  cp437("{\"name\":", s.name);
  cp437(",\"creator\":", s.creator);
  text(",\"origin\":", s.origin);
  if (!s.originLine.empty()) cp437(",\"origin_line\":", s.originLine);
  text(",\"digest\":", s.digest);
  text(",\"created\":", s.created);
  text(",\"updated\":", s.updated);
  text(",\"state\":", StandingName(s.standing));
  // A line break inside the entry would cut the state in two, as ForEachLine splits at LF. Plain
  // text such as hello does not parse and is written as the string "hello", which ParseStateLine
  // turns back into hello.
  if (!s.sbl.empty()) {
    // The entry is kept as the merge wrote it, one line of JSON; anything
    // else is made so here (one that is not JSON is kept as text).
    const bool oneLine = (s.sbl.front() == '{' || s.sbl.front() == '[') &&
                         s.sbl.find('\r') == std::string::npos &&
                         s.sbl.find('\n') == std::string::npos;
    out->append(",\"sbl\":");
    json::Value entry;
    std::string ignored;
    if (oneLine)
      out->append(s.sbl);
    else
      out->append(json::Parse(s.sbl, &entry, &ignored) ? json::Write(entry) : json::Quote(s.sbl));
  }
  if (s.probe) {
    out->append(",\"probe\":");
    out->append(json::Write(ProbeObject(*s.probe)));
  }
  out->push_back('}');
}

std::string StateLine(const BoardState& s) {
  std::string line;
  line.reserve(160 + s.sbl.size());
  AppendStateLine(s, &line);
  return line;
}

// Failures before the reset leave *s untouched; later ones leave it partly filled, so it is of use
// only after true. The reset matters because ForEachLine reuses one BoardState: without it a line
// lacking sbl or probe would keep those of the line before.
bool ParseStateLine(std::string_view line, BoardState* s, std::string* why) {
  json::Value v;
  if (!json::Parse(line, &v, why)) return false;
  if (v.kind != json::Kind::kObject) return *why = "not an object", false;
  *s = BoardState{};
  if (!ReadText(v, "name", &s->name, why) || !ReadText(v, "creator", &s->creator, why))
    return false;
  s->origin = v.StringAt("origin");
  if (v.Find("origin_line") && !ReadText(v, "origin_line", &s->originLine, why)) return false;
  s->digest = v.StringAt("digest");
  s->created = v.StringAt("created");
  s->updated = v.StringAt("updated");
  const std::string standing = v.StringAt("state");
  bool known = false;
  for (int i = 0; i < 3; ++i)
    if (standing == kStandingNames[i]) s->standing = static_cast<Standing>(i), known = true;
  if (!known) return *why = "state \"" + standing + "\" is not listed, deleted or dropped", false;
  if (const json::Value* entry = v.Find("sbl"))
    s->sbl = entry->IsString() ? entry->text : json::Write(*entry);
  if (const json::Value* probe = v.Find("probe")) {
    s->probe.emplace();
    if (!ReadProbe(*probe, &*s->probe, why)) return false;
  }
  return true;
}

std::string FieldText(std::string_view field) {
  return door::TrimText(field.substr(0, field.find('\0')));
}

std::string IdentityKey(std::string_view text) {
  return door::Upper(FieldText(text));
}

// Only a listed state can match, so a dropped or deleted line with the same name and creator never
// stands for a record.
bool StateMatches(const BoardState& state, const BbsRecord& record) {
  return state.standing == Standing::kListed &&
         IdentityKey(state.name) == IdentityKey(record.BbsName.view()) &&
         IdentityKey(state.creator) == IdentityKey(record.Owner.view());
}

std::string RecordDigest(const BbsRecord& record) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
  // The range starts at Owner, past RecordNumber, and ends just before HasAdvert, so it rests on
  // the record's field order. Digests are kept in the file: a change to the range or to the mixing
  // below makes the stored ones differ for unchanged boards.
  constexpr std::size_t kFrom = offsetof(BbsRecord, Owner), kTo = offsetof(BbsRecord, HasAdvert);
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  std::size_t i = kFrom;
  // Eight bytes at a time (read little-endian, so every machine agrees),
  // then the last few one by one.
  for (; i + 8 <= kTo; i += 8) {
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&word, bytes + i, sizeof word);
    } else {
      // Going from byte 7 down to byte 0 leaves byte 0 lowest, the value memcpy gives on a
      // little-endian machine.
      for (int k = 7; k >= 0; --k) word = (word << 8) | bytes[i + k];
    }
    hash = (hash ^ word) * 0x100000001b3ULL;
    // Multiplying carries bits only upwards; the shift brings high bits back into the low ones.
    hash ^= hash >> 29;
  }
  for (; i < kTo; ++i) hash = (hash ^ bytes[i]) * 0x100000001b3ULL;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

namespace {

// The lines of the file, each handed to `each` once `wanted` lets it by (a
// cheap look at the raw line before the whole of it is read).
bool ForEachLine(const std::string& path, const std::function<bool(std::string_view)>& wanted,
                 const std::function<bool(const BoardState&)>& each, std::string* error,
                 std::vector<std::string>* skipped) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // A stream does not say reliably why it failed to open, so fopen is tried for its errno. Only
    // a file that does not exist counts as having no lines; if this second open succeeds, the call
    // still fails.
    std::FILE* probe = std::fopen(path.c_str(), "rb");
    if (!probe && errno == ENOENT) return true;
    if (probe) std::fclose(probe);
    *error = "Cannot read " + path;
    return false;
  }
  std::string line, why;
  BoardState state;
  // Counts blank and passed-over lines too, so that a skipped line is named by its place in the
  // file.
  for (long number = 1; std::getline(in, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || !wanted(line)) continue;
    if (!ParseStateLine(line, &state, &why)) {
      if (skipped)
        skipped->push_back(std::string(kStateName) + " line " + std::to_string(number) + ": " +
                           why);
      continue;
    }
    if (!each(state)) return true;
  }
  // The loop ends at the end of the file and on a read error alike; bad() tells the error.
  if (in.bad()) return *error = "Cannot read " + path, false;
  return true;
}

// Whether a line can be the one of a board named `key` (IdentityKey): the
// name leads every line, so most lines are passed over by it alone.
bool MayBeNamed(std::string_view line, const std::string& key) {
  constexpr std::string_view kLead = "{\"name\":\"";
  // Every doubtful case answers true, since a wrong false would hide a board while a wrong true
  // only costs a full parse. With the key STAR BBS, a line starting {"name":"Other" has its name
  // end at the next quote and is passed over.
  if (line.substr(0, kLead.size()) != kLead) return true;
  const std::size_t end = line.find_first_of("\"\\", kLead.size());
  if (end == std::string_view::npos || line[end] == '\\') return true;  // escapes: read it all
  std::string name, bad;
  if (!door::Utf8ToCp437(line.substr(kLead.size(), end - kLead.size()), &name, &bad)) return true;
  return IdentityKey(name) == key;
}

}  // namespace

bool ForEachState(const std::string& path, const std::function<bool(const BoardState&)>& each,
                  std::string* error, std::vector<std::string>* skipped) {
  return ForEachLine(
      path, [](std::string_view) { return true; }, each, error, skipped);
}

bool ReadStates(const std::string& path, std::vector<BoardState>* states, std::string* error,
                std::vector<std::string>* skipped) {
  states->clear();
  return ForEachState(
      path,
      [states](const BoardState& s) {
        states->push_back(s);
        return true;
      },
      error, skipped);
}

bool FindState(const std::string& path, const BbsRecord& record, BoardState* state, bool* found,
               std::string* error) {
  *found = false;
  // The key is worked out once for the whole pass. It covers the name alone, so StateMatches still
  // has to check standing and creator before the walk stops at the first match.
  const std::string key = IdentityKey(record.BbsName.view());
  return ForEachLine(
      path, [&key](std::string_view line) { return MayBeNamed(line, key); },
      [&](const BoardState& s) {
        if (!StateMatches(s, record)) return true;
        *state = s;
        *found = true;
        return false;
      },
      error, nullptr);
}

std::string StateText(const std::vector<BoardState>& states) {
  std::size_t size = 0;
  for (const BoardState& s : states) size += 256 + s.sbl.size();
  std::string text;
  text.reserve(size);
  for (const BoardState& s : states) {
    AppendStateLine(s, &text);
    text += '\n';
  }
  return text;
}

bool WriteStates(const std::string& path, const std::vector<BoardState>& states,
                 std::string* error) {
  return door::ReplaceFile(path, StateText(states), error);
}

std::string IsoNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc;
  // UTC, as the Z in the format says, and into a local buffer rather than gmtime's shared one.
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace bbs
