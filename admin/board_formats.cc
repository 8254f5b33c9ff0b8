// CSV and JSON out of records and back.
#include "admin/board_formats.h"

#include <array>
#include <charconv>
#include <cstring>
#include <map>
#include <optional>

#include "common/bbs_address.h"
#include "common/json.h"
#include "door/cp437.h"
#include "door/text.h"
#include "door/verbatim.h"

namespace admin {
namespace {

enum class Kind { kText, kNumber, kAddress };

struct Column {
  const char* name;
  Kind kind;
  int index;      // which field of that kind, see FieldOf / NumberOf
  bool readBack;  // taken from a table by an import
};

// Text fields by index: 0 name, 1 sysop, 2 cosysop, 3 number, 4 location,
// 5 maxbaud, 6 software, 7 hours, 8-10 description, 11-20 network/node
// pairs, 21 owner.
struct TextField {
  char* data;
  int width;
};
template <int N>
TextField Of(bbs::FixedText<N>& field) {
  return {field.data, N};
}
TextField FieldOf(bbs::BbsRecord& r, int index) {
  switch (index) {
    case 0:
      return Of(r.BbsName);
    case 1:
      return Of(r.BbsSysop);
    case 2:
      return Of(r.BbsCoSysop);
    case 3:
      return Of(r.BbsNumber);
    case 4:
      return Of(r.Location);
    case 5:
      return Of(r.MaxBaud);
    case 6:
      return Of(r.Software);
    case 7:
      return Of(r.Hours);
    case 21:
      return Of(r.Owner);
    default:
      break;
  }
  if (index >= 8 && index <= 10) return Of(r.Description[index - 8]);
  const int slot = (index - 11) / 2;
  return (index - 11) % 2 == 0 ? Of(r.NetworkName[slot]) : Of(r.NodeNumber[slot]);
}
bbs::LeInt16& NumberOf(bbs::BbsRecord& r, int index) {
  switch (index) {
    case 0:
      return r.RecordNumber;
    case 1:
      return r.AccessKind;
    case 2:
      return r.CostKind;
    case 3:
      return r.AudienceKind;
    case 4:
      return r.NodeKind;
    default:
      return r.HasAdvert;
  }
}

const Column kColumns[] = {
    {"record", Kind::kNumber, 0, false},     {"name", Kind::kText, 0, true},
    {"sysop", Kind::kText, 1, true},         {"cosysop", Kind::kText, 2, true},
    {"number", Kind::kText, 3, true},        {"address", Kind::kAddress, 0, true},
    {"location", Kind::kText, 4, true},      {"maxbaud", Kind::kText, 5, true},
    {"software", Kind::kText, 6, true},      {"hours", Kind::kText, 7, true},
    {"access", Kind::kNumber, 1, true},      {"cost", Kind::kNumber, 2, true},
    {"audience", Kind::kNumber, 3, true},    {"nodes", Kind::kNumber, 4, true},
    {"description1", Kind::kText, 8, true},  {"description2", Kind::kText, 9, true},
    {"description3", Kind::kText, 10, true}, {"network1", Kind::kText, 11, true},
    {"node1", Kind::kText, 12, true},        {"network2", Kind::kText, 13, true},
    {"node2", Kind::kText, 14, true},        {"network3", Kind::kText, 15, true},
    {"node3", Kind::kText, 16, true},        {"network4", Kind::kText, 17, true},
    {"node4", Kind::kText, 18, true},        {"network5", Kind::kText, 19, true},
    {"node5", Kind::kText, 20, true},        {"owner", Kind::kText, 21, false},
    {"hasadvert", Kind::kNumber, 5, false},
};

const Column* FindColumn(std::string_view name) {
  for (const Column& c : kColumns)
    if (door::SameIgnoringCase(name, c.name)) return &c;
  return nullptr;
}

ColumnSet BitOf(const Column& c) {
  return ColumnSet{1} << (&c - kColumns);
}
static_assert(std::size(kColumns) <= 32, "a ColumnSet has a bit for each column");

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

// Bytes up to the first zero byte, blanks around them left off, appended
// as UTF-8.
void AppendText(const char* data, std::size_t width, std::string* out) {
  std::size_t n = 0;
  while (n < width && data[n] != '\0') ++n;
  std::size_t first = 0;
  while (first < n && data[first] == ' ') ++first;
  while (n > first && data[n - 1] == ' ') --n;
  const auto& high = HighHalf();
  for (std::size_t i = first; i < n;) {
    std::size_t ascii = i;  // a run of ASCII goes in whole
    while (ascii < n && static_cast<unsigned char>(data[ascii]) < 0x80) ++ascii;
    out->append(data + i, ascii - i);
    if (ascii < n) *out += high[static_cast<unsigned char>(data[ascii]) - 0x80];
    i = ascii + 1;
  }
}

bool IsControl(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F;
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
    case Kind::kNumber: {
      char digits[8];
      const auto end =
          std::to_chars(digits, digits + sizeof digits, static_cast<int>(NumberOf(r, c.index)));
      value->append(digits, end.ptr);
      return;
    }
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

// Stores one column's value; false with *why when the value will not do.
bool Store(bbs::BbsRecord& r, const Column& c, std::string_view utf8, std::string* why) {
  std::string text, bad;
  if (!door::Utf8ToCp437(utf8, &text, &bad)) {
    *why = std::string(c.name) + " holds \"" + bad + "\", which code page 437 has not";
    return false;
  }
  text = door::TrimText(text);
  for (char ch : text)
    if (IsControl(static_cast<unsigned char>(ch))) {
      *why = std::string(c.name) + " holds a control character";
      return false;
    }
  switch (c.kind) {
    case Kind::kNumber: {
      int value = 0;
      bool digits = !text.empty() && text.size() < 6;
      for (char ch : text) digits = digits && ch >= '0' && ch <= '9';
      if (!digits) {
        *why = std::string(c.name) + " \"" + text + "\" is not a number";
        return false;
      }
      for (char ch : text) value = value * 10 + (ch - '0');
      NumberOf(r, c.index) = value;
      return true;
    }
    case Kind::kAddress: {
      bbs::InternetAddress parsed;
      if (!text.empty() && !bbs::ParseAddress(text, &parsed, why)) return false;
      bbs::SetAddress(r, text);
      return true;
    }
    case Kind::kText: {
      const TextField f = FieldOf(r, c.index);
      const std::size_t n = std::min(text.size(), static_cast<std::size_t>(f.width));
      std::memcpy(f.data, text.data(), n);
      std::memset(f.data + n, ' ', f.width - n);
      return true;
    }
  }
  return true;
}

// A cell a spreadsheet would take for a formula (OWASP's CSV injection
// advice): one that begins with =, +, -, @, a tab or a CR. Such a cell is
// written with a "'" in front, and so is one that would read as so marked
// ("'=x" becomes "''=x"), so that reading the mark off gives back exactly
// the value written.
bool TakenForFormula(std::string_view cell) {
  return !cell.empty() && cell[0] != '\0' && std::strchr("=+-@\t\r", cell[0]) != nullptr;
}
bool NeedsMark(std::string_view cell) {
  return TakenForFormula(cell) || (!cell.empty() && cell[0] == '\'' && NeedsMark(cell.substr(1)));
}
std::string Unmarked(const std::string& cell) {
  return !cell.empty() && cell[0] == '\'' && NeedsMark(std::string_view(cell).substr(1))
             ? cell.substr(1)
             : cell;
}

void AppendCsvField(std::string_view value, std::string* out) {
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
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

// One row of named values into a board; false with *why.
using Row = std::vector<std::pair<std::string, std::string>>;
bool BoardOf(const Row& row, bbs::BbsRecord* board, ColumnSet* given, std::string* why) {
  *board = BlankBoard();
  *given = 0;
  bool named = false;
  for (const auto& [name, value] : row) {
    const Column* c = FindColumn(name);
    if (!c || !c->readBack) continue;
    *given |= BitOf(*c);
    // An empty node number stays as a new board's: zero bytes.
    if (c->kind == Kind::kText && c->index >= 11 && (c->index - 11) % 2 == 1 && value.empty())
      continue;
    if (!Store(*board, *c, value, why)) return false;
    if (c->index == 0 && c->kind == Kind::kText) named = !board->BbsName.IsBlank();
  }
  if (!named) *why = "no name";
  return named;
}

// CSV records: fields split at commas outside quotes, "" inside quotes.
std::vector<std::vector<std::string>> CsvRecords(std::string_view text) {
  std::vector<std::vector<std::string>> records(1, std::vector<std::string>(1));
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    auto& record = records.back();
    if (quoted) {
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        record.back() += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        record.back() += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      record.emplace_back();
    } else if (c == '\n') {
      records.emplace_back(1);
    } else if (c != '\r') {
      record.back() += c;
    }
  }
  return records;
}

// The rows of a JSON board list: an array of objects whose values are
// strings, numbers, true, false or null (read through common/json.h).
bool JsonRows(std::string_view text, std::vector<Row>* rows, std::string* error) {
  bbs::json::Value list;
  std::string why;
  if (!bbs::json::Parse(text, &list, &why) ||
      (list.kind != bbs::json::Kind::kArray && (why = "not an array of objects", true))) {
    *error = "Not the JSON of a board list: " + why;
    return false;
  }
  for (std::size_t k = 0; k < list.items.size(); ++k) {
    const bbs::json::Value& object = list.items[k];
    const std::string where = "Not the JSON of a board list: object " + std::to_string(k + 1);
    if (object.kind != bbs::json::Kind::kObject) return *error = where + " is not an object", false;
    Row row;
    for (const auto& [key, value] : object.members) {
      using bbs::json::Kind;
      if (value.kind == Kind::kArray || value.kind == Kind::kObject)
        return *error = where + ": \"" + key + "\" is not a string, a number, true, false or null",
               false;
      row.emplace_back(key, value.kind == Kind::kBool   ? (value.boolean ? "1" : "0")
                            : value.kind == Kind::kNull ? std::string()
                                                        : value.text);
    }
    rows->push_back(std::move(row));
  }
  return true;
}

}  // namespace

void AppendJsonString(std::string_view value, std::string* out) {
  *out += '"';
  for (char c : value) {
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

bbs::BbsRecord BlankBoard() {
  bbs::BbsRecord r;
  r.Clear();
  r.BbsName = "";
  r.BbsSysop = "Unknown";
  r.BbsCoSysop = "Unknown";
  r.BbsNumber = "";
  r.Location = "";
  r.MaxBaud = "";
  r.Software = "";
  r.Hours = "";
  for (auto& line : r.Description) line = "";
  for (auto& network : r.NetworkName) network = "No Network";
  return r;
}

ColumnSet ColumnsNamed(std::initializer_list<const char*> names) {
  ColumnSet set = 0;
  for (const char* name : names)
    if (const Column* c = FindColumn(name)) set |= BitOf(*c);
  return set;
}

void CopyColumns(const bbs::BbsRecord& from, ColumnSet given, bbs::BbsRecord* to) {
  auto& source = const_cast<bbs::BbsRecord&>(from);  // read only
  for (const Column& c : kColumns) {
    if (!(given & BitOf(c))) continue;
    switch (c.kind) {
      case Kind::kNumber:
        NumberOf(*to, c.index) = static_cast<int>(NumberOf(source, c.index));
        break;
      case Kind::kAddress:
        std::memcpy(to->Address, from.Address, sizeof to->Address);
        break;
      case Kind::kText:
        std::memcpy(FieldOf(*to, c.index).data, FieldOf(source, c.index).data,
                    FieldOf(source, c.index).width);
        break;
    }
  }
}

std::string CsvHeader() {
  std::string line;
  for (const Column& c : kColumns) line += (line.empty() ? "" : ",") + std::string(c.name);
  return line + ",lastanswered,lastfailure,failurereason,attempts,successes\r\n";
}

void AppendCsvRow(const bbs::BbsRecord& record, const bbs::ProbeResult* probe, std::string* out) {
  static thread_local std::string value;
  bool first = true;
  for (const Column& c : kColumns) {
    if (!first) *out += ',';
    first = false;
    ValueInto(record, c, &value);
    if (NeedsMark(value)) value.insert(value.begin(), '\'');
    AppendCsvField(value, out);
  }
  const bbs::ProbeResult none;
  const bbs::ProbeResult& p = probe ? *probe : none;
  *out += ',';
  *out += p.lastAnswered;
  *out += ',';
  *out += p.lastFailure;
  *out += ',';
  AppendCsvField(p.failureReason, out);
  *out += ',' + std::to_string(p.attempts) + ',' + std::to_string(p.successes) + "\r\n";
}

std::string CsvRow(const bbs::BbsRecord& record, const bbs::ProbeResult* probe) {
  std::string line;
  AppendCsvRow(record, probe, &line);
  return line;
}

void AppendJsonObject(const bbs::BbsRecord& record, const bbs::ProbeResult* probe,
                      std::string* out) {
  static thread_local std::string value;
  *out += "  {";
  bool first = true;
  for (const Column& c : kColumns) {
    if (!first) *out += ", ";
    first = false;
    *out += '"';
    *out += c.name;
    *out += "\": ";
    ValueInto(record, c, &value);
    if (c.kind == Kind::kNumber)
      *out += value;
    else
      AppendJsonString(value, out);
  }
  const bbs::ProbeResult none;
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
  *out += ", \"attempts\": " + std::to_string(p.attempts) +
          ", \"successes\": " + std::to_string(p.successes) + "}";
}

std::string JsonObject(const bbs::BbsRecord& record, const bbs::ProbeResult* probe) {
  std::string out;
  AppendJsonObject(record, probe, &out);
  return out;
}

bool ReadCsv(std::string_view text, TableRead* read, std::string* error) {
  auto records = CsvRecords(text);
  if (records.empty() || records[0].size() < 1) return false;
  const std::vector<std::string> header = records[0];
  bool named = false;
  for (const std::string& h : header)
    named = named || door::SameIgnoringCase(door::TrimText(h), "name");
  if (!named) {
    *error =
        "The CSV's first line has no \"name\" column: \"" + door::TrimText(records[0][0]) + "...\"";
    return false;
  }
  for (std::size_t line = 1; line < records.size(); ++line) {
    const auto& fields = records[line];
    if (fields.size() == 1 && door::TrimText(fields[0]).empty()) continue;
    Row row;
    for (std::size_t k = 0; k < fields.size() && k < header.size(); ++k)
      row.emplace_back(door::TrimText(header[k]), Unmarked(fields[k]));
    bbs::BbsRecord board;
    ColumnSet given = 0;
    std::string why;
    if (BoardOf(row, &board, &given, &why)) {
      read->boards.push_back(board);
      read->given.push_back(given);
    } else {
      read->skipped.push_back("row " + std::to_string(line) + ": " + why);
    }
  }
  return true;
}

bool ReadJson(std::string_view text, TableRead* read, std::string* error) {
  std::vector<Row> rows;
  if (!JsonRows(text, &rows, error)) return false;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    bbs::BbsRecord board;
    ColumnSet given = 0;
    std::string why;
    if (BoardOf(rows[k], &board, &given, &why)) {
      read->boards.push_back(board);
      read->given.push_back(given);
    } else {
      read->skipped.push_back("object " + std::to_string(k + 1) + ": " + why);
    }
  }
  return true;
}

}  // namespace admin
