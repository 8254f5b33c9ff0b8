// CSV and JSON back into records.
#include "admin/board_table_read.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "common/bbs_address.h"
#include "common/json.h"
#include "door/cp437.h"
#include "door/text.h"

namespace admin {
namespace {

using namespace table;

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
