#include "door/code_walker.h"

#include <gtest/gtest.h>

#include <string>

namespace door {
namespace {

// Renders the walk as a trace: text as is, {fg,bg}, {b|i|n}, [MACRO].
class Trace : public CodeSink {
 public:
  std::string out;
  void Text(std::string_view text) override {
    EXPECT_EQ(text.find('@'), std::string_view::npos);
    out += text;
  }
  void Colour(int fg, int bg) override {
    out += "{" + std::to_string(fg) + "," + std::to_string(bg) + "}";
  }
  void Style(LocalStyle style) override {
    out += style == LocalStyle::kBlink ? "{b}" : style == LocalStyle::kInverse ? "{i}" : "{n}";
  }
  void Macro(std::string_view name) override { out += "[" + std::string(name) + "]"; }
};

std::string Walk(std::string_view text) {
  Trace trace;
  WalkCodes(text, trace);
  return trace.out;
}

TEST(CodeWalkerTest, SplitsTextIntoCodesMacrosAndCharacters) {
  struct Case {
    const char* text;
    const char* trace;
  } cases[] = {
      {"plain", "plain"},
      {"@X1FHi", "{15,1}Hi"},
      {"@X07x", "{7,0}x"},
      {"@X8Cx", "{12,8}x"},  // background digit above 7 passes through
      {"a@Xbb@Xic@Xnd", "a{b}b{i}c{n}d"},
      {"@USER@!", "[@USER@]!"},
      {"mail@@home", "mailhome"},
      {"ends@@", "ends"},
      {"a@bc", "ac"},          // lone "@" takes the next character with it
      {"a@", "a"},             // ...or just itself at the end
      {"@X1", "1"},            // too short for a code: a lone "@" takes the X
      {"@Xzz@x", "[@Xzz@]x"},  // not a code: read as a (missing) macro
      {"@X1f", "1f"},          // lower-case digits are not a colour; lone "@"
      {"@X0E@X0C@X0Etail", "{14,0}{12,0}{14,0}tail"},
  };
  for (const Case& c : cases) EXPECT_EQ(Walk(c.text), c.trace) << c.text;
}

}  // namespace
}  // namespace door
