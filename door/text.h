// Small text operations of the door and its programs. Case is ASCII case:
// letters beyond 127 are code-page-437 bytes and stay as they are.
#ifndef BOARDFOLIO_DOOR_TEXT_H_
#define BOARDFOLIO_DOOR_TEXT_H_

#include <string>
#include <string_view>

namespace door {

constexpr char UpperChar(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char LowerChar(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
std::string Upper(std::string_view text);
std::string Lower(std::string_view text);
bool SameIgnoringCase(std::string_view a, std::string_view b);
// True when `part` occurs in `text`, case ignored; "" occurs everywhere.
bool ContainsIgnoringCase(std::string_view text, std::string_view part);

// Leading and trailing blanks removed.
std::string TrimText(std::string_view text);
// The same without a copy: a view into `text`.
std::string_view TrimmedView(std::string_view text);
// Removes characters first to last (1-based, inclusive).
std::string DeleteText(std::string_view text, int first, int last);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_TEXT_H_
