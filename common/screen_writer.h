// The door kit's output calls the screens of the three programs use, behind
// a small interface, so that a screen can be drawn into a transcript in the
// unit tests and onto the caller's line in the programs.
#ifndef BOARDFOLIO_COMMON_SCREEN_WRITER_H_
#define BOARDFOLIO_COMMON_SCREEN_WRITER_H_

#include <string_view>

#include "door/colour.h"

namespace bbs {

class ScreenWriter {
 public:
  virtual ~ScreenWriter() = default;
  // Colour-coded program text in a style, as PrintLine writes it (the
  // transcripts leave out the bell).
  virtual void Line(std::string_view coded, door::LineStyle style) = 0;
  // The same with the colour named: Line(text, kYellow), or with no new line
  // after it, Line(prompt, kRed, 0).
  void Line(std::string_view coded, door::Colour colour, int newLines = 1) {
    Line(coded, {.colour = colour, .newLines = newLines});
  }
  // Caller-typed text, shown exactly as typed (PrintVerbatim), in a style
  // whose bell is not rung.
  virtual void Verbatim(std::string_view typed, door::LineStyle style) = 0;
  void Verbatim(std::string_view typed, door::Colour colour, int newLines = 1) {
    Verbatim(typed, {.colour = colour, .newLines = newLines});
  }
  // Colour-coded text and macros such as "@WAIT@" (PrintText).
  virtual void Text(std::string_view coded, int newLines) = 0;
  virtual void NewLines(int count) = 0;
  virtual void Center(std::string_view coded) = 0;       // CenterText
  virtual void CenterTyped(std::string_view typed) = 0;  // CenterVerbatim
  virtual void Clear() = 0;                              // ClearScreen
  // A pause between pages that the caller may leave by: "@WAIT@", then
  // true when the key pressed was Q or Esc (a writer without a caller:
  // never).
  virtual bool PauseOrLeave() {
    Text("@WAIT@", 0);
    return false;
  }
};

// The writer that goes through the door kit.
ScreenWriter& DoorWriter();

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_SCREEN_WRITER_H_
