// A small JSON tree: read any JSON text into Values and write them back.
// Objects keep their members in the order read (or added), numbers keep
// the literal they were read as, and strings hold UTF-8, so reading what
// Write gives and writing it again gives the same bytes. Used by the board
// state file (one object a line) and the shared directory's entries.
#ifndef BOARDFOLIO_COMMON_JSON_H_
#define BOARDFOLIO_COMMON_JSON_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bbs::json {

enum class Kind { kNull, kBool, kNumber, kString, kArray, kObject };

struct Member;

struct Value {
  Kind kind = Kind::kNull;
  bool boolean = false;
  std::string text;  // a string's UTF-8, a number's literal
  std::vector<Value> items;
  std::vector<Member> members;  // in order

  static Value String(std::string_view s);
  static Value Number(long n);
  static Value Of(Kind k);
  static Value Object();
  static Value Array();

  // The member named `key` of an object, or nullptr.
  const Value* Find(std::string_view key) const;
  // The member's string, or "" when it is absent or no string.
  std::string StringAt(std::string_view key) const;
  // Adds (or replaces) a member; returns it.
  Value& Set(std::string_view key, Value value);
  bool IsString() const { return kind == Kind::kString; }
};

// Reads one JSON value filling the whole text (blanks around it allowed).
// Nesting deeper than 64 levels is refused. False with "<what> at byte N".
bool Parse(std::string_view text, Value* out, std::string* error);

// Compact JSON on one line: no blanks, strings with only '"', '\' and
// control characters escaped.
std::string Write(const Value& value);
// A string as a JSON string literal, quotes included.
std::string Quote(std::string_view utf8);
// The same, appended to *out.
void AppendQuoted(std::string_view utf8, std::string* out);

struct Member {
  std::string first;  // the key
  Value second;
};

}  // namespace bbs::json

#endif  // BOARDFOLIO_COMMON_JSON_H_
