/*
 * Implements the text helpers on string views. Case is handled through UpperChar and LowerChar
 * alone, so comparing and converting agree on what a letter is.
 */
#include "door/text.h"

#include <algorithm>

namespace door {

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperChar(c);
  return upper;
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = LowerChar(c);
  return lower;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes must be compared first, as std::equal would otherwise read past the end of a shorter
  // b.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return UpperChar(x) == UpperChar(y);
         });
}

bool ContainsIgnoringCase(std::string_view text, std::string_view part) {
  auto same = [](char x, char y) { return UpperChar(x) == UpperChar(y); };
  // With both texts empty the search returns the end, which looks like no match, hence the extra
  // test.
  return std::search(text.begin(), text.end(), part.begin(), part.end(), same) != text.end() ||
         part.empty();
}

std::string TrimText(std::string_view text) {
  return std::string(TrimmedView(text));
}

std::string_view TrimmedView(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return text.substr(text.size());  // empty, where text is
  std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

std::string DeleteText(std::string_view text, int first, int last) {
  long size = static_cast<long>(text.size());
  std::string result;
  // Deleting 2 to 3 from ABCDEF keeps A and then DEF. Positions outside the text are clamped, so 5
  // to 99 leaves ABCD.
  if (first > 1)
    result.append(text.substr(0, static_cast<std::size_t>(std::min<long>(first - 1, size))));
  if (last < size) result.append(text.substr(static_cast<std::size_t>(std::max(last, 0))));
  return result;
}

}  // namespace door
