// Callers whose terminal speaks UTF-8 (BFOLIO_CHARSET=utf-8 in the
// environment): what the door sends them is code page 437 turned into
// UTF-8 on the way out, and what they type is turned back into code page
// 437 on the way in. Without the variable the caller gets the bytes as
// they are.
//
// Out: every byte becomes its code-page-437 glyph in UTF-8 (box drawing,
// blocks, shading, accented letters; 0xFF is U+00A0), so no byte from 0x80
// to 0xFF, a C1 control among them, reaches the terminal raw. Escape
// sequences pass unchanged, and so do the controls terminals act on (NUL,
// BEL, BS, HT, LF, CR, ESC); the other C0 bytes and 0x7F are the PC's
// glyphs for them. A form feed stays a form feed (the door's clear screen
// follows it with ESC[2J ESC[H for every ANSI caller).
//
// In: a character with a code-page-437 form gives that byte; one without
// (and a glyph that stands for a control byte) is refused. Invalid or cut
// short UTF-8 is dropped.
#ifndef BOARDFOLIO_DOOR_LINE_UTF8_CALLER_H_
#define BOARDFOLIO_DOOR_LINE_UTF8_CALLER_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace door {

enum class Charset { kCp437, kUtf8 };

// From BFOLIO_CHARSET ("utf-8" or "utf8", any case), read once.
Charset CallerCharset();

class Utf8Encoder {
 public:
  // Code page 437 text with escape sequences to UTF-8. Keeps its place in
  // an escape sequence from one call to the next.
  std::string Encode(std::string_view cp437);

 private:
  enum class Step : std::uint8_t { kText, kEscape, kSequence };
  Step step_ = Step::kText;
};

class Utf8Decoder {
 public:
  enum class Result { kNone, kKey, kRefused };
  // Takes one byte from the caller. kKey: *key is the code-page-437 byte;
  // kRefused: a whole character with no such byte; kNone: more to come, or
  // dropped.
  Result Feed(std::uint8_t byte, char* key);

 private:
  Result Finish(char* key);

  char32_t code_ = 0;
  int needed_ = 0;  // continuation bytes still to come
  int length_ = 0;  // bytes of the character so far
};

}  // namespace door

#endif  // BOARDFOLIO_DOOR_LINE_UTF8_CALLER_H_
