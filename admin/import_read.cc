// Telling the formats apart, and syncterm.lst entries as boards.
#include "admin/import_read.h"

#include <algorithm>
#include <cstdio>

#include "common/bbs_address.h"
#include "common/board_choices.h"
#include "common/syncterm_list.h"
#include "door/text.h"

namespace admin {
namespace {

enum class Format { kSyncTerm, kCsv, kJson };

constexpr const char* kNoneOfThem = ", not a syncterm.lst, CSV or JSON file";

// Looks for the two formats with a telling first line and returns kSyncTerm for whatever is left,
// empty and binary input included, so that answer stays provisional until NotADirectory has looked
// at the text.
Format Detect(std::string_view text) {
  std::size_t first = text.find_first_not_of(" \t\r\n");
  // A "[" alone settles nothing, as a section line opens with it too: "[ {" and "[]" count as
  // JSON, "[Some Board]" does not.
  if (first != std::string_view::npos && text[first] == '[') {
    std::size_t next = text.find_first_not_of(" \t\r\n", first + 1);
    if (next != std::string_view::npos && (text[next] == '{' || text[next] == ']'))
      return Format::kJson;
  }
  std::string_view line = text.substr(0, text.find('\n'));
  if (line.find(',') != std::string_view::npos && door::ContainsIgnoringCase(line, "name"))
    return Format::kCsv;
  return Format::kSyncTerm;
}

// Why `text` is no syncterm.lst, "" when it may be one: it must be text
// and hold a "[section]" line.
std::string NotADirectory(std::string_view text) {
  if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return "is empty";
  for (std::size_t at = 0; at < text.size(); ++at) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c < 32 && c != '\t' && c != '\r' && c != '\n' && c != 0x1A) {
      char what[64];
      std::snprintf(what, sizeof what, "holds binary data (byte 0x%02X at offset %zu)", c, at);
      return std::string(what) + kNoneOfThem;
    }
  }
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // On a line of blanks find_first_not_of gives npos; the min cuts that to the line's length,
    // since removing more than the view holds is undefined.
    line.remove_prefix(std::min(line.size(), line.find_first_not_of(" \t")));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.remove_suffix(1);
    if (line.size() > 1 && line.front() == '[' && line.back() == ']') return "";
    start = end + 1;
  }
  // Blank text has returned at the top, so there is a first visible character here and substr
  // cannot be handed npos, which would throw.
  std::string first = door::TrimText(text.substr(text.find_first_not_of(" \t\r\n")));
  first = first.substr(0, first.find_first_of("\r\n"));
  if (first.size() > 40) first = first.substr(0, 40) + "...";
  return "begins \"" + first + "\" and has no [section] line" + kNoneOfThem;
}

void ReadDirectory(std::string_view text, TableRead* read) {
  bbs::DirectoryRead directory = bbs::ReadSyncTermList(text);
  read->skipped = directory.skipped;
  for (const bbs::DirectoryEntry& e : directory.entries) {
    bbs::BbsRecord r = BlankBoard();
    r.BbsName = e.name;
    r.BbsNumber = e.number;
    bbs::SetAddress(r, e.address);
    // A short comment is where the directory writes the location; a longer
    // one describes the board.
    const bool location = e.comment.size() <= 20;
    if (location)
      r.Location = e.comment;
    else
      r.Description[0] = e.comment;
    // A board reached over the internet only has no modem speed.
    r.MaxBaud = e.address.empty() ? "" : bbs::kInternetBaud;
    read->boards.push_back(r);
    // One entry goes into given for each board, at the same index. It names only the column the
    // comment went to: a comment of 20 bytes gives "location", one of 21 gives "description1".
    read->given.push_back(ColumnsNamed(
        {"name", "number", "address", "maxbaud", location ? "location" : "description1"}));
  }
}

}  // namespace

bool ReadImport(std::string_view text, TableRead* read, std::string* error) {
  switch (Detect(text)) {
    case Format::kCsv:
      return ReadCsv(text, read, error);
    case Format::kJson:
      return ReadJson(text, read, error);
    case Format::kSyncTerm:
      break;
  }
  *error = NotADirectory(text);
  // An empty reason means a section line was found. A refusal returns before ReadDirectory runs,
  // so *read is left untouched by it.
  if (!error->empty()) return false;
  ReadDirectory(text, read);
  return true;
}

}  // namespace admin
