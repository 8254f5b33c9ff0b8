// CSV and JSON out of records.
#include "admin/board_formats.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdio>

#include "admin/board_columns.h"
#include "admin/field_text.h"
#include "door/cp437.h"
#include "door/text.h"
#include "door/verbatim.h"

namespace admin {
namespace {

using namespace table;

// Code page 437 bytes 128-255 as UTF-8, made once.
const std::array<std::string, 128>& HighHalf() {
  static const std::array<std::string, 128> table = [] {
    std::array<std::string, 128> t;
    for (int b = 0; b < 128; ++b)
      t[b] = door::Cp437ToUtf8(std::string(1, static_cast<char>(b + 128)));
    return t;
  }();
  return table;
}

// A field's text appended as UTF-8.
void AppendText(const char* data, std::size_t width, std::string* out) {
  const std::string_view text = FieldText(data, width);
  data = text.data();
  const std::size_t first = 0, n = text.size();
  std::size_t ascii = first;  // a run of ASCII goes in whole
  while (ascii < n && static_cast<unsigned char>(data[ascii]) < 0x80) ++ascii;
  out->append(data + first, ascii - first);
  if (ascii == n) return;
  const auto& high = HighHalf();
  for (std::size_t i = ascii; i < n;) {
    std::size_t run = i;
    while (run < n && static_cast<unsigned char>(data[run]) < 0x80) ++run;
    out->append(data + i, run - i);
    if (run < n) *out += high[static_cast<unsigned char>(data[run]) - 0x80];
    i = run + 1;
  }
}

void AppendNumber(long value, std::string* out) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value);
  out->append(digits, end.ptr);
}

// A control character, which reading refuses, shown as the door's screens
// show it; the bytes of UTF-8's other characters are none.
void ShowControls(std::string* value) {
  for (char& c : *value)
    if (IsControl(static_cast<unsigned char>(c))) c = door::kControlPlaceholder;
}

// The value of a column as UTF-8 text (numbers in decimal), into *value.
void ValueInto(const bbs::BbsRecord& record, const Column& c, std::string* value) {
  auto& r = const_cast<bbs::BbsRecord&>(record);  // read only
  value->clear();
  switch (c.kind) {
    case Kind::kNumber:
      return AppendNumber(static_cast<int>(NumberOf(r, c.index)), value);
    case Kind::kPosition:  // written by AppendCell
      return;
    case Kind::kAddress:
      AppendText(record.Address, sizeof record.Address, value);
      return ShowControls(value);
    case Kind::kText: {
      const TextField f = FieldOf(r, c.index);
      AppendText(f.data, static_cast<std::size_t>(f.width), value);
      return ShowControls(value);
    }
  }
}

// Bytes a CSV cell or a JSON string cannot hold as they are.
struct SpecialBytes {
  bool csv[256] = {};
  bool json[256] = {};
  constexpr SpecialBytes() {
    for (unsigned char c : {',', '"', '\r', '\n'}) csv[c] = true;
    for (int c = 0; c < 0x20; ++c) json[c] = true;
    json[static_cast<unsigned char>('"')] = json[static_cast<unsigned char>('\\')] = true;
  }
};
constexpr SpecialBytes kSpecial;

// The length of the start of `text` that holds none of `special`.
std::size_t PlainLength(std::string_view text, const bool (&special)[256]) {
  std::size_t n = 0;
  while (n < text.size() && !special[static_cast<unsigned char>(text[n])]) ++n;
  return n;
}

void AppendCsvField(std::string_view value, std::string* out) {
  if (PlainLength(value, kSpecial.csv) == value.size()) {
    *out += value;
    return;
  }
  *out += '"';
  for (char c : value) {
    if (c == '"') *out += '"';
    *out += c;
  }
  *out += '"';
}

}  // namespace

void AppendJsonString(std::string_view value, std::string* out) {
  *out += '"';
  while (!value.empty()) {  // the plain runs go in whole
    const std::size_t plain = PlainLength(value, kSpecial.json);
    out->append(value.data(), plain);
    value.remove_prefix(plain);
    if (value.empty()) break;
    const char c = value.front();
    value.remove_prefix(1);
    if (c == '"' || c == '\\') {
      *out += '\\';
      *out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", c);
      *out += code;
    } else {
      *out += c;
    }
  }
  *out += '"';
}

std::string JsonString(const std::string& value) {
  std::string out;
  AppendJsonString(value, &out);
  return out;
}

std::string CsvHeader() {
  std::string line;
  for (const Column& c : kColumns) line += (line.empty() ? "" : ",") + std::string(c.name);
  return line + ",lastanswered,lastfailure,failurereason,attempts,successes\r\n";
}

namespace {

// Where each text column's field lies in a record, found once.
struct FieldPlace {
  std::size_t offset = 0, width = 0;
};
const std::array<FieldPlace, std::size(kColumns)>& FieldPlaces() {
  static const auto places = [] {
    std::array<FieldPlace, std::size(kColumns)> p{};
    bbs::BbsRecord r;
    const char* start = reinterpret_cast<const char*>(&r);
    for (std::size_t k = 0; k < std::size(kColumns); ++k) {
      if (kColumns[k].kind == Kind::kAddress) p[k] = {offsetof(bbs::BbsRecord, Address), 40};
      if (kColumns[k].kind != Kind::kText) continue;
      const TextField f = FieldOf(r, kColumns[k].index);
      p[k] = {static_cast<std::size_t>(f.data - start), static_cast<std::size_t>(f.width)};
    }
    return p;
  }();
  return places;
}

// The cell of column k, in CSV or JSON.
void AppendCell(const bbs::BbsRecord& record, long position, std::size_t k, bool csv,
                std::string* out) {
  static thread_local std::string value;
  const Column& c = kColumns[k];
  if (c.kind == Kind::kPosition) return AppendNumber(position, out);
  if (c.kind == Kind::kNumber) {
    const int number = NumberOf(const_cast<bbs::BbsRecord&>(record), c.index);
    if (!csv || number >= 0) return AppendNumber(number, out);
  } else {
    const FieldPlace& place = FieldPlaces()[k];
    const std::string_view text =
        FieldText(reinterpret_cast<const char*>(&record) + place.offset, place.width);
    // Cells that go out as the record holds them: printable ASCII, nothing
    // to quote or escape, and in CSV nothing a formula mark is for.
    if (csv && !NeedsMark(text) && PrintableAsciiWithout(text, ',', '"')) {
      *out += text;
      return;
    }
    if (!csv && PrintableAsciiWithout(text, '"', '\\')) {
      *out += '"';
      *out += text;
      *out += '"';
      return;
    }
  }
  ValueInto(record, c, &value);
  if (!csv) return AppendJsonString(value, out);
  if (NeedsMark(value)) value.insert(value.begin(), '\'');
  AppendCsvField(value, out);
}

}  // namespace

void AppendCsvRow(const bbs::BbsRecord& record, long position, const bbs::ProbeResult* probe,
                  std::string* out) {
  for (std::size_t k = 0; k < std::size(kColumns); ++k) {
    if (k != 0) *out += ',';
    AppendCell(record, position, k, true, out);
  }
  static const bbs::ProbeResult none;
  const bbs::ProbeResult& p = probe ? *probe : none;
  *out += ',';
  *out += p.lastAnswered;
  *out += ',';
  *out += p.lastFailure;
  *out += ',';
  AppendCsvField(p.failureReason, out);
  *out += ',';
  AppendNumber(p.attempts, out);
  *out += ',';
  AppendNumber(p.successes, out);
  *out += "\r\n";
}

std::string CsvRow(const bbs::BbsRecord& record, long position, const bbs::ProbeResult* probe) {
  std::string line;
  AppendCsvRow(record, position, probe, &line);
  return line;
}

void AppendJsonObject(const bbs::BbsRecord& record, long position, const bbs::ProbeResult* probe,
                      std::string* out) {
  *out += "  {";
  for (std::size_t k = 0; k < std::size(kColumns); ++k) {
    if (k != 0) *out += ", ";
    *out += '"';
    *out += kColumns[k].name;
    *out += "\": ";
    AppendCell(record, position, k, false, out);
  }
  static const bbs::ProbeResult none;
  const bbs::ProbeResult& p = probe ? *probe : none;
  const auto time = [out](const std::string& t) {
    if (t.empty())
      *out += "null";
    else
      AppendJsonString(t, out);
  };
  *out += ", \"lastanswered\": ";
  time(p.lastAnswered);
  *out += ", \"lastfailure\": ";
  time(p.lastFailure);
  *out += ", \"failurereason\": ";
  AppendJsonString(p.failureReason, out);
  *out += ", \"attempts\": ";
  AppendNumber(p.attempts, out);
  *out += ", \"successes\": ";
  AppendNumber(p.successes, out);
  *out += '}';
}

std::string JsonObject(const bbs::BbsRecord& record, long position, const bbs::ProbeResult* probe) {
  std::string out;
  AppendJsonObject(record, position, probe, &out);
  return out;
}

}  // namespace admin
