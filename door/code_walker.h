// The colour-code language of program texts: "@X" with a background and a
// foreground hex digit, "@Xb" / "@Xi" / "@Xn" (local blink, inverse,
// normal), "@@" (nothing), "@NAME@" macros, and a lone "@" that swallows
// itself and the next character. The walker splits a text into these
// pieces; writers and the visible-length count are sinks of it.
#ifndef BOARDFOLIO_DOOR_CODE_WALKER_H_
#define BOARDFOLIO_DOOR_CODE_WALKER_H_

#include <string_view>

namespace door {

enum class LocalStyle { kBlink, kInverse, kNormal };

class CodeSink {
 public:
  virtual ~CodeSink() = default;
  // A run of ordinary characters (never contains "@").
  virtual void Text(std::string_view text) = 0;
  virtual void Colour(int fg, int bg) = 0;
  virtual void Style(LocalStyle style) = 0;
  // A macro name with both "@" ("@USER@"), known or not.
  virtual void Macro(std::string_view name) = 0;
};

void WalkCodes(std::string_view text, CodeSink& sink);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_CODE_WALKER_H_
