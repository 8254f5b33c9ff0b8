// One line of a DOS batch file taken apart: the leading '@' and blanks,
// %0-%9 replaced, the command word split from its arguments, labels.
#ifndef BOARDFOLIO_BATRUN_BATCH_LINE_H_
#define BOARDFOLIO_BATRUN_BATCH_LINE_H_

#include <string>
#include <string_view>
#include <vector>

namespace batrun {

// The line without leading blanks and '@' characters.
std::string_view StripLeading(std::string_view line);
// %0-%9 become the batch arguments (empty past the last), %% becomes %;
// any other % stays as it is.
std::string Substitute(std::string_view line, const std::vector<std::string>& args);
// First blank-separated word and the rest after the blanks that follow it.
struct Split {
  std::string_view word;
  std::string_view rest;
};
Split SplitWord(std::string_view text);
// All blank-separated words.
std::vector<std::string> Words(std::string_view text);
// The name of a ":label" line (up to the first blank), or false.
bool LabelOf(std::string_view line, std::string_view* label);
// "NAME.EXT" -> "EXT" upper-cased; "" without an extension.
std::string Extension(std::string_view word);

}  // namespace batrun

#endif  // BOARDFOLIO_BATRUN_BATCH_LINE_H_
