/*
 * Converts between a board and the echo message that announces or deletes it. Outgoing,
 * EntryMessage puts key lines and one line of JSON in the body, RemoveMessage just the name, and
 * both go through Message, which takes address, time and serial from the Sender. Incoming,
 * ReadChange first decides whether the message belongs to this echo, then converts the body to
 * UTF-8, gets the JSON from EntryOf and the times from Times, and finally builds the record.
 */
#include "share/sbl_entry.h"

#include "common/board_state.h"
#include "common/json.h"
#include "door/cp437.h"
#include "door/text.h"
#include "share/echo_message.h"
#include "share/iso_time.h"
#include "share/sbl_record.h"

namespace share {
namespace {

using bbs::json::Value;

constexpr const char* kEntryTo = "SBL";
constexpr const char* kRemoveTo = "SBL-Remove";

// JSON text (UTF-8) as message lines in code page 437; every character of a
// record has its byte, anything else goes as a \u escape.
std::string Cp437Json(const std::string& utf8) {
  std::string out, bad;
  if (door::Utf8ToCp437(utf8, &out, &bad)) return out;
  return utf8;  // not reached for a record's text
}

// The serial goes up with each message, so one Sender must be used for the whole batch; a fresh
// copy would hand out the same serials again.
PacketMessage Message(const char* to, const std::string& creator, const std::string& name,
                      const std::vector<std::string>& body, Sender* s) {
  PacketMessage m;
  m.from = s->from;
  m.to = s->to;
  m.dateTime = MessageDate(s->now);
  m.toName = to;
  m.fromName = creator;
  m.subject = name;
  m.text = FrameEcho(s->echoTag, s->from, s->serial++, s->now, body, s->originText);
  return m;
}

// The entry's time: updated.on, else created.on, else the message's date.
void Times(const Value& entry, const PacketMessage& m, const EchoText& echo, BoardChange* c) {
  std::time_t when = 0;
  const Value* stamps = entry.Find("entry");
  // Parsing and writing the stamp again brings it into the form of IsoTime. A missing or
  // unreadable stamp gives an empty string, which lets the next choice apply.
  auto stamp = [&](const char* which) {
    const Value* s = stamps ? stamps->Find(which) : nullptr;
    return s && ParseIso(s->StringAt("on"), &when) ? IsoTime(when) : std::string();
  };
  c->created = stamp("created");
  c->updated = stamp("updated");
  // With only created.on present, both times take it; with neither, both take the message's date.
  // If that cannot be read either, updated stays empty and ReadChange refuses the message.
  if (c->updated.empty()) c->updated = c->created;
  if (c->updated.empty() && ParseMessageDate(m.dateTime, echo.tzutc, &when))
    c->updated = IsoTime(when);
  if (c->created.empty()) c->created = c->updated;
}

// The JSON between json-begin and json-end, its lines joined (into
// *joined when there are several); else the key lines read as an entry.
// *raw: the JSON as written, *oneLine when it is one line.
bool EntryOf(const std::vector<std::string>& body, Value* entry, std::string* joined,
             std::string_view* raw, bool* oneLine, std::string* why) {
  bool in = false, seen = false;
  int lines = 0;
  // Points at the first JSON line so that the usual one-line entry is not copied. *raw may end up
  // viewing that line or *joined, so the caller must keep both alive and unchanged while it uses
  // *raw.
  const std::string* only = nullptr;
  for (const std::string& line : body) {
    // A marker is 8 or 10 letters, so a line over 16 bytes cannot be one, give or take a few
    // blanks, and a long JSON line is not lowercased for nothing.
    const std::string word = line.size() > 16 ? "" : door::Lower(door::TrimText(line));
    if (in && word != "json-end") {
      // The second line is what starts the joining: for "{" and then "}", the first is only
      // remembered, then copied here, and the result is "{ }".
      if (lines == 1) *joined = *only;
      if (lines++ == 0)
        only = &line;
      else
        *joined += " " + line;
    } else if (word == "json-begin") {
      in = seen = true;
    } else if (word == "json-end") {
      in = false;
    }
  }
  *oneLine = seen && lines == 1;
  *raw = lines == 1 ? std::string_view(*only) : std::string_view(*joined);
  if (!seen) {
    *entry = JsonFromKeyLines(body);
    return true;
  }
  // The comma sets *why first and then makes the return value false; the same form is used in
  // ReadChange.
  if (!bbs::json::Parse(*raw, entry, why)) return *why = "its JSON: " + *why, false;
  if (entry->kind != bbs::json::Kind::kObject) return *why = "its JSON is not an object", false;
  return true;
}

// The text without its leading and trailing blanks.
std::string_view Trimmed(std::string_view text) {
  // Strips blanks only, not tabs. Text of nothing but blanks gives an empty view.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Body(std::string text, const std::string& charset) {
  bool ascii = true;
  // Plain ASCII is the same in both encodings and needs no conversion. Other text is taken as code
  // page 437 unless the message says UTF-8.
  for (char c : text) ascii &= static_cast<unsigned char>(c) < 0x80;
  return charset == "UTF-8" || ascii ? text : door::Cp437ToUtf8(text);
}

}  // namespace

std::string EntryJson(const bbs::BbsRecord& board, const std::string& creator,
                      const std::string& origin, const std::string& created,
                      const std::string& updated) {
  return bbs::json::Write(BoardJson(board, creator, origin, created, updated));
}

PacketMessage EntryMessage(const bbs::BbsRecord& board, const std::string& created,
                           const std::string& updated, Sender* s) {
  const std::string creator = bbs::FieldText(board.Owner.view());
  // The Owner field doubles as the message's sender and as the creator in the JSON, so the two
  // agree when the entry is read.
  std::vector<std::string> body = KeyLines(board);
  body.push_back("");
  body.push_back("json-begin");
  body.push_back(Cp437Json(EntryJson(board, creator, s->from.Text(), created, updated)));
  body.push_back("json-end");
  return Message(kEntryTo, creator, bbs::FieldText(board.BbsName.view()), body, s);
}

PacketMessage RemoveMessage(const std::string& name, const std::string& creator, Sender* s) {
  return Message(kRemoveTo, creator, name, {"Name:          " + name}, s);
}

Reading ReadChange(const PacketMessage& m, const std::string& echoTag, BoardChange* c,
                   std::string* why) {
  EchoText echo;
  const bool entry = door::SameIgnoringCase(door::TrimText(m.toName), kEntryTo);
  const bool remove = door::SameIgnoringCase(door::TrimText(m.toName), kRemoveTo);
  // Checked before *c is touched, so a message that is not ours leaves the caller's change and
  // *why as they were.
  if (!ReadEcho(m.text, &echo) || !door::SameIgnoringCase(echo.area, echoTag) ||
      (!entry && !remove))
    return Reading::kNotOurs;
  *c = BoardChange{};
  c->kind = entry ? ChangeKind::kEntry : ChangeKind::kRemove;
  c->name = door::TrimText(m.subject);
  c->creator = door::TrimText(m.fromName);
  c->originText = echo.originText;
  if (c->name.empty()) return *why = "no board name in its subject", Reading::kBad;
  if (!OriginOf(echo, &c->origin)) return *why = "no origin address", Reading::kBad;
  // A delete keeps this empty object, so Times finds no stamps in it and uses the message's date.
  Value json = Value::Object();
  std::vector<std::string>& lines = echo.body;
  // Has to come before EntryOf, whose raw view may point into these lines.
  for (std::string& line : lines) line = Body(std::move(line), echo.charset);
  std::string joined;
  std::string_view raw;
  bool oneLine = false;
  if (entry && !EntryOf(lines, &json, &joined, &raw, &oneLine, why)) return Reading::kBad;
  Times(json, m, echo, c);
  if (c->updated.empty()) return *why = "no time of change", Reading::kBad;
  // For a delete the subject alone names the board; its body is not compared.
  if (remove) return Reading::kChange;
  // The JSON is UTF-8 by now, so the subject needs the same conversion before the two names can be
  // compared. c->name itself stays as it arrived.
  std::string subject = Body(c->name, echo.charset);
  const bool named = json.Find("name") != nullptr;
  // An entry without a name takes the subject's, and then passes the check below.
  if (!named) json.Set("name", Value::String(subject));
  if (!door::SameIgnoringCase(door::TrimText(json.StringAt("name")), subject))
    return *why = "its body names \"" + json.StringAt("name") + "\", not its subject",
           Reading::kBad;
  // Kept as sent when it came as one line (the name was there: the JSON is
  // unchanged); made one line otherwise.
  const std::string_view trimmed = Trimmed(raw);
  // front() needs a non-empty view: oneLine is true only for text that EntryOf has parsed as an
  // object. A line that starts with a tab fails the test for '{' and is written anew.
  if (oneLine && named && trimmed.front() == '{')
    c->sbl.assign(trimmed);
  else
    c->sbl = bbs::json::Write(json);
  if (!BoardFromJson(json, c->creator, &c->record, &c->notes, why)) return Reading::kBad;
  return Reading::kChange;
}

}  // namespace share
