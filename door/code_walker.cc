#include "door/code_walker.h"

#include <array>
#include <cstddef>

namespace door {
namespace {

// Upper-case digits only: "@Xb" must never read as a background digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct StyleCode {
  char letter;
  LocalStyle style;
};
constexpr std::array<StyleCode, 3> kStyleCodes{{
    {'b', LocalStyle::kBlink},
    {'i', LocalStyle::kInverse},
    {'n', LocalStyle::kNormal},
}};

// Each form looks at the text from an "@" and returns how many characters
// it consumed, 0 when it does not apply. Tried in order.
using CodeForm = std::size_t (*)(std::string_view at, CodeSink& sink);

std::size_t StyleForm(std::string_view at, CodeSink& sink) {
  if (at.size() < 3 || at[1] != 'X') return 0;
  for (const StyleCode& code : kStyleCodes) {
    if (at[2] == code.letter) {
      sink.Style(code.style);
      return 3;
    }
  }
  return 0;
}

std::size_t ColourForm(std::string_view at, CodeSink& sink) {
  if (at.size() < 4 || at[1] != 'X') return 0;
  int bg = HexDigit(at[2]);
  int fg = HexDigit(at[3]);
  if (bg < 0 || fg < 0) return 0;
  sink.Colour(fg, bg);
  return 4;
}

std::size_t DoubledForm(std::string_view at, CodeSink&) {
  return at.size() >= 2 && at[1] == '@' ? 2 : 0;
}

std::size_t MacroForm(std::string_view at, CodeSink& sink) {
  std::size_t close = at.find('@', 1);
  if (close == std::string_view::npos) return 0;
  sink.Macro(at.substr(0, close + 1));
  return close + 1;
}

// No later "@": the "@" and the character after it are dropped.
std::size_t LoneForm(std::string_view at, CodeSink&) {
  return at.size() >= 2 ? 2 : 1;
}

constexpr std::array<CodeForm, 5> kForms{StyleForm, ColourForm, DoubledForm, MacroForm, LoneForm};

}  // namespace

void WalkCodes(std::string_view text, CodeSink& sink) {
  while (!text.empty()) {
    std::size_t at = text.find('@');
    if (at != 0) {
      sink.Text(text.substr(0, at));
      if (at == std::string_view::npos) return;
      text.remove_prefix(at);
    }
    for (CodeForm form : kForms) {
      if (std::size_t used = form(text, sink)) {
        text.remove_prefix(used);
        break;
      }
    }
  }
}

}  // namespace door
