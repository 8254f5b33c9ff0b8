/*
 * Reads JSON text into a tree of Values by recursive descent and writes such a tree back as
 * compact text. Parse gives the text to a Reader, whose one cursor, at_, only moves forward, while
 * Any chooses by the next character and comes back to itself through ObjectValue and ArrayValue.
 * The first failure leaves its reason in why_ and returns false through all the callers, with at_
 * left where reading stopped, so Whole can name the place. Writing recurses in WriteTo, and its
 * strings go through AppendQuoted.
 */
#include "common/json.h"

#include <cstdio>
#include <cstring>

namespace bbs::json {
namespace {

// Bounds the recursion of Any, and with it the stack that nested text can use. The outermost value
// has depth 0, so the 66th opening bracket in a row is the one refused.
constexpr int kMaxDepth = 64;
// Room made for an object's members when its first is read, so that the
// usual small object is read without moving them.
constexpr std::size_t kMembersAtFirst = 8;

// Appends a code point as one to four UTF-8 bytes, six bits in each byte after the first. U+00E9
// gives 0xC0 | 3 = C3, then 0x80 | 0x29 = A9.
void AppendUtf8(unsigned code, std::string* out) {
  if (code < 0x80) {
    *out += static_cast<char>(code);
  } else if (code < 0x800) {
    *out += static_cast<char>(0xC0 | (code >> 6));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    *out += static_cast<char>(0xE0 | (code >> 12));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (code >> 18));
    *out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool Whole(Value* out, std::string* error) {
    if (!Any(out, 0)) return Report(error);
    // Peek has skipped the blanks, so the position reported is that of the first stray character:
    // byte 4 for "{} x".
    if (Peek() != '\0') return Fail("text after the value"), Report(error);
    return true;
  }

 private:
  bool Report(std::string* error) {
    *error = why_ + " at byte " + std::to_string(at_ + 1);
    return false;
  }
  // Returns false so that callers can return its result directly. The position is taken from at_
  // only later, in Report, so at_ must not move after a failure.
  bool Fail(const char* what) {
    why_ = what;
    return false;
  }
  // Skips blanks for good but leaves the character it returns unread; '\0' stands for the end of
  // the text.
  char Peek() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r' || text_[at_] == '\n'))
      ++at_;
    return at_ < text_.size() ? text_[at_] : '\0';
  }
  bool Expect(char c) {
    if (Peek() != c) return Fail(c == ':' ? "expected ':'" : "expected ',' or a closing bracket");
    ++at_;
    return true;
  }

  bool Any(Value* out, int depth) {
    if (depth > kMaxDepth) return Fail("nested too deep");
    const char c = Peek();
    if (c == '{') return ObjectValue(out, depth);
    if (c == '[') return ArrayValue(out, depth);
    if (c == '"') return out->kind = Kind::kString, String(&out->text);
    for (const char* word : {"true", "false", "null"}) {
      // Only the start of the rest is compared. In "truex" the word is taken, and the x is left
      // for the caller to refuse.
      if (text_.substr(at_, std::strlen(word)) != word) continue;
      at_ += std::strlen(word);
      out->kind = word[0] == 'n' ? Kind::kNull : Kind::kBool;
      out->boolean = word[0] == 't';
      return true;
    }
    const std::size_t start = at_;
    auto numeric = [](char c) {
      return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
    };
    while (at_ < text_.size() && numeric(text_[at_])) ++at_;
    // Reached with nothing taken at the end of the text and at characters that start no value,
    // such as the bracket in "[1,]".
    if (at_ == start) return Fail("expected a value");
    out->kind = Kind::kNumber;
    out->text = std::string(text_.substr(start, at_ - start));
    return true;
  }

  bool ObjectValue(Value* out, int depth) {
    ++at_;
    out->kind = Kind::kObject;
    // The empty object is handled before the loop because the loop insists on a key, which also
    // refuses a comma right before the closing brace.
    if (Peek() == '}') return ++at_, true;
    out->members.reserve(kMembersAtFirst);
    for (;;) {
      std::string key;
      if (Peek() != '"') return Fail("expected a key");
      if (!String(&key) || !Expect(':')) return false;
      // The member is added first and its value read in place, which saves moving a finished
      // subtree. The pointer holds during the call because nested reads grow only vectors of their
      // own. Keys are not compared, so a repeated key is kept twice.
      out->members.push_back(Member{std::move(key), Value{}});
      if (!Any(&out->members.back().second, depth + 1)) return false;
      if (Peek() == ',') {
        ++at_;
        continue;
      }
      return Peek() == '}' ? (++at_, true) : Fail("expected ',' or '}'");
    }
  }

  bool ArrayValue(Value* out, int depth) {
    ++at_;
    out->kind = Kind::kArray;
    if (Peek() == ']') return ++at_, true;
    for (;;) {
      out->items.emplace_back();
      if (!Any(&out->items.back(), depth + 1)) return false;
      if (Peek() == ',') {
        ++at_;
        continue;
      }
      return Peek() == ']' ? (++at_, true) : Fail("expected ',' or ']'");
    }
  }

  // Sets no reason of its own; Escape supplies one for both of its calls.
  bool Hex4(unsigned* code) {
    if (at_ + 4 > text_.size()) return false;
    *code = 0;
    for (int k = 0; k < 4; ++k) {
      const char h = text_[at_++];
      // Setting bit 32 turns an upper-case letter into lower case, so 'F' becomes 'f' and gives
      // 15.
      const int d = h >= '0' && h <= '9'                 ? h - '0'
                    : (h | 32) >= 'a' && (h | 32) <= 'f' ? (h | 32) - 'a' + 10
                                                         : -1;
      if (d < 0) return false;
      *code = *code * 16 + d;
    }
    return true;
  }

  bool Escape(std::string* out) {
    if (at_ >= text_.size()) return Fail("a string without its closing quote");
    const char e = text_[at_++];
    static constexpr char kPlain[] = "\"\\/bfnrt";
    // strchr also matches the closing zero of kPlain, so a zero byte in the text has to be ruled
    // out first.
    const char* plain = e ? std::strchr(kPlain, e) : nullptr;
    // The two strings run in parallel: 'n' has index 5 in kPlain, and index 5 of the other is the
    // newline.
    if (plain) {
      *out += "\"\\/\b\f\n\r\t"[plain - kPlain];
      return true;
    }
    unsigned code = 0;
    if (e != 'u' || !Hex4(&code)) return Fail("a bad escape in a string");
    if (code >= 0xD800 && code < 0xDC00) {
      unsigned low = 0;
      if (text_.substr(at_, 2) != "\\u" || (at_ += 2, !Hex4(&low)) || low < 0xDC00 || low > 0xDFFF)
        return Fail("half a surrogate pair");
      // Each half carries ten bits. D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
    }
    AppendUtf8(code, out);
    return true;
  }

  // Expects at_ on the opening quote. Stretches without a quote or backslash are copied whole.
  bool String(std::string* out) {
    ++at_;  // the opening quote
    out->clear();
    while (at_ < text_.size()) {
      std::size_t run = at_;
      while (run < text_.size() && text_[run] != '"' && text_[run] != '\\') ++run;
      if (run == text_.size()) break;
      out->append(text_, at_, run - at_);
      at_ = run + 1;
      if (text_[run] == '"') return true;
      if (!Escape(out)) return false;
    }
    // Puts the reported position just past the text: byte 5 for a quote followed by abc.
    at_ = text_.size();
    return Fail("a string without its closing quote");
  }

  // A view, so the caller's text must outlive the Reader.
  std::string_view text_;
  std::size_t at_ = 0;
  std::string why_;
};

void WriteTo(const Value& v, std::string* out) {
  switch (v.kind) {
    case Kind::kNull:
      *out += "null";
      return;
    case Kind::kBool:
      *out += v.boolean ? "true" : "false";
      return;
    // A number made by Of has no literal yet; the 0 keeps the output valid JSON.
    case Kind::kNumber:
      *out += v.text.empty() ? "0" : v.text;
      return;
    case Kind::kString:
      AppendQuoted(v.text, out);
      return;
    case Kind::kArray:
      *out += '[';
      for (std::size_t i = 0; i < v.items.size(); ++i) {
        if (i) *out += ',';
        WriteTo(v.items[i], out);
      }
      *out += ']';
      return;
    case Kind::kObject:
      *out += '{';
      for (std::size_t i = 0; i < v.members.size(); ++i) {
        if (i) *out += ',';
        AppendQuoted(v.members[i].first, out);
        *out += ':';
        WriteTo(v.members[i].second, out);
      }
      *out += '}';
      return;
  }
}

}  // namespace

Value Value::Of(Kind k) {
  Value v;
  v.kind = k;
  return v;
}

Value Value::Object() {
  return Of(Kind::kObject);
}
Value Value::Array() {
  return Of(Kind::kArray);
}

Value Value::String(std::string_view s) {
  Value v = Of(Kind::kString);
  v.text = std::string(s);
  return v;
}

Value Value::Number(long n) {
  Value v = Of(Kind::kNumber);
  v.text = std::to_string(n);
  return v;
}

// Searches in order, so the first of repeated keys wins. The pointer is good only until a member
// is added.
const Value* Value::Find(std::string_view key) const {
  if (kind != Kind::kObject) return nullptr;
  for (const auto& [name, value] : members)
    if (name == key) return &value;
  return nullptr;
}

std::string Value::StringAt(std::string_view key) const {
  const Value* v = Find(key);
  return v && v->kind == Kind::kString ? v->text : std::string();
}

// Makes the value an object whatever it was before. A replaced member keeps its place, and the
// returned reference holds until another member is added.
Value& Value::Set(std::string_view key, Value value) {
  kind = Kind::kObject;
  for (auto& [name, old] : members)
    if (name == key) return old = std::move(value);
  members.push_back(Member{std::string(key), std::move(value)});
  return members.back().second;
}

// The reset is needed because reading appends to items and members. After a failure *out keeps
// what was read up to that point.
bool Parse(std::string_view text, Value* out, std::string* error) {
  *out = Value{};
  return Reader(text).Whole(out, error);
}

std::string Write(const Value& value) {
  std::string out;
  WriteTo(value, &out);
  return out;
}

std::string Quote(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size() + 2);
  AppendQuoted(utf8, &out);
  return out;
}

void AppendQuoted(std::string_view utf8, std::string* out) {
  *out += '"';
  std::size_t from = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and UTF-8 text
    // would be escaped as control characters.
    if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) continue;
    out->append(utf8, from, i - from);
    from = i + 1;
    if (c == '"' || c == '\\') {
      *out += '\\';
      *out += c;
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned char>(c));
      *out += code;
    }
  }
  // When the last character was escaped, from equals the size and this appends nothing.
  out->append(utf8, from, std::string_view::npos);
  *out += '"';
}

}  // namespace bbs::json
