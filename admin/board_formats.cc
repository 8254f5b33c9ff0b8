// CSV and JSON out of records and back.
#include "admin/board_formats.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <map>
#include <optional>

#include "admin/field_text.h"
#include "common/bbs_address.h"
#include "common/json.h"
#include "door/cp437.h"
#include "door/text.h"
#include "door/verbatim.h"

namespace admin {
namespace {

// kPosition: the board's place in List.dat, which its 16-bit RecordNumber
// gives only up to 32,767.
enum class Kind { kText, kNumber, kAddress, kPosition };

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
    {"record", Kind::kPosition, 0, false},   {"name", Kind::kText, 0, true},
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

// Stores one column's value; false with *why when the value will not do.
bool Store(bbs::BbsRecord& r, const Column& c, std::string_view utf8, std::string* why) {
  static thread_local std::string converted;
  std::string bad;
  if (!door::Utf8ToCp437(utf8, &converted, &bad)) {
    *why = std::string(c.name) + " holds \"" + bad + "\", which code page 437 has not";
    return false;
  }
  const std::string_view text = door::TrimmedView(converted);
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
        *why = std::string(c.name) + " \"" + std::string(text) + "\" is not a number";
        return false;
      }
      for (char ch : text) value = value * 10 + (ch - '0');
      NumberOf(r, c.index) = value;
      return true;
    }
    case Kind::kPosition:  // not read back
      return true;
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
  if (cell.empty()) return false;
  switch (cell[0]) {
    case '=':
    case '+':
    case '-':
    case '@':
    case '\t':
    case '\r':
      return true;
    default:
      return false;
  }
}
bool NeedsMark(std::string_view cell) {
  return TakenForFormula(cell) || (!cell.empty() && cell[0] == '\'' && NeedsMark(cell.substr(1)));
}
std::string_view Unmarked(std::string_view cell) {
  return !cell.empty() && cell[0] == '\'' && NeedsMark(cell.substr(1)) ? cell.substr(1) : cell;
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

// One row of named values into a board; false with *why. A row is its
// cells, each with the column its name is (nullptr for none).
using Cell = std::pair<const Column*, std::string_view>;
bool BoardOf(const std::vector<Cell>& cells, bbs::BbsRecord* board, ColumnSet* given,
             std::string* why) {
  static const bbs::BbsRecord blank = BlankBoard();
  *board = blank;
  *given = 0;
  bool named = false;
  for (const auto& [c, value] : cells) {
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

using Row = std::vector<std::pair<std::string, std::string>>;
bool BoardOf(const Row& row, bbs::BbsRecord* board, ColumnSet* given, std::string* why) {
  std::vector<Cell> cells;
  for (const auto& [name, value] : row) cells.emplace_back(FindColumn(name), value);
  return BoardOf(cells, board, given, why);
}

// CSV records one after another: fields split at commas outside quotes,
// "" inside quotes; a record ends at a line feed outside quotes. The
// fields' strings are kept from record to record for their room.
class CsvRecords {
 public:
  explicit CsvRecords(std::string_view text) : text_(text) {}
  // The next record into *fields; false after the last.
  bool Next(std::vector<std::string>* fields) {
    if (at_ > text_.size()) return false;
    used_ = 0;
    std::string* field = Begin(fields);
    bool quoted = false;
    for (; at_ < text_.size(); ++at_) {
      const char c = text_[at_];
      if (quoted) {
        if (c == '"' && at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
          *field += '"';
          ++at_;
        } else if (c == '"') {
          quoted = false;
        } else {
          *field += c;
        }
      } else if (c == '"') {
        quoted = true;
      } else if (c == ',') {
        field = Begin(fields);
      } else if (c == '\n') {
        break;
      } else if (c != '\r') {
        *field += c;
      }
    }
    ++at_;  // past the line feed, or past the end after the last record
    fields->resize(used_);
    return true;
  }

 private:
  std::string* Begin(std::vector<std::string>* fields) {
    if (used_ == fields->size()) fields->emplace_back();
    std::string* field = &(*fields)[used_++];
    field->clear();
    return field;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t used_ = 0;
};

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
      case Kind::kPosition:  // the import places the board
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

bool ReadCsv(std::string_view text, TableRead* read, std::string* error) {
  CsvRecords records(text);
  std::vector<std::string> header, fields;
  if (!records.Next(&header) || header.empty()) return false;
  bool named = false;
  std::vector<const Column*> columns;
  for (const std::string& h : header) {
    named = named || door::SameIgnoringCase(door::TrimText(h), "name");
    columns.push_back(FindColumn(door::TrimText(h)));
  }
  if (!named) {
    *error =
        "The CSV's first line has no \"name\" column: \"" + door::TrimText(header[0]) + "...\"";
    return false;
  }
  // A row a line, as a rule: room made once.
  const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  read->boards.reserve(read->boards.size() + lines);
  read->given.reserve(read->given.size() + lines);
  std::vector<Cell> cells;
  bbs::BbsRecord board;
  std::string why;
  for (std::size_t line = 1; records.Next(&fields); ++line) {
    if (fields.size() == 1 && door::TrimmedView(fields[0]).empty()) continue;
    cells.clear();
    for (std::size_t k = 0; k < fields.size() && k < header.size(); ++k)
      cells.emplace_back(columns[k], Unmarked(fields[k]));
    ColumnSet given = 0;
    if (BoardOf(cells, &board, &given, &why)) {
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
