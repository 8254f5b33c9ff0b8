// Batch-line text handling; blanks are spaces and tabs, as COMMAND.COM
// separates them.
#include "batrun/batch_line.h"

#include <cctype>

#include "door/text.h"

namespace batrun {
namespace {

constexpr std::string_view kBlanks = " \t";

}  // namespace

// Blanks and '@' may come in any mix: " @@ echo off" gives "echo off". The result is a view into
// line and lives no longer than its text.
std::string_view StripLeading(std::string_view line) {
  std::size_t start = line.find_first_not_of(" \t@");
  return start == std::string_view::npos ? std::string_view() : line.substr(start);
}

std::string Substitute(std::string_view line, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    // A '%' at the very end sees '\0' and is kept as it stands. Only one digit is taken, so %12 is
    // argument 1 followed by a '2'.
    char next = i + 1 < line.size() ? line[i + 1] : '\0';
    if (line[i] != '%' || (next != '%' && !std::isdigit(static_cast<unsigned char>(next)))) {
      out += line[i];
      continue;
    }
    ++i;
    if (next == '%') {
      out += '%';
    } else if (std::size_t n = static_cast<std::size_t>(next - '0'); n < args.size()) {
      // The argument goes in as it is and is not scanned again, so a '%' inside it survives.
      out += args[n];
    }
  }
  return out;
}

// An all-blank text gives two empty views; Words relies on that empty word to stop.
Split SplitWord(std::string_view text) {
  std::size_t start = text.find_first_not_of(kBlanks);
  if (start == std::string_view::npos) return {};
  text.remove_prefix(start);
  std::size_t end = text.find_first_of(kBlanks);
  if (end == std::string_view::npos) return {text, {}};
  std::string_view rest = text.substr(end);
  std::size_t restStart = rest.find_first_not_of(kBlanks);
  rest = restStart == std::string_view::npos ? std::string_view() : rest.substr(restStart);
  return {text.substr(0, end), rest};
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  for (Split s = SplitWord(text); !s.word.empty(); s = SplitWord(s.rest))
    words.emplace_back(s.word);
  return words;
}

// A lone ':' is a label with an empty name. On false, label is left untouched.
bool LabelOf(std::string_view line, std::string_view* label) {
  std::size_t start = line.find_first_not_of(kBlanks);
  if (start == std::string_view::npos || line[start] != ':') return false;
  *label = SplitWord(line.substr(start + 1)).word;
  return true;
}

std::string Extension(std::string_view word) {
  std::size_t slash = word.find_last_of("/\\");
  std::size_t dot = word.rfind('.');
  // A dot before the last slash belongs to a directory: "dir.d/prog" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return "";
  return door::Upper(word.substr(dot + 1));
}

}  // namespace batrun
