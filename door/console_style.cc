// PC attributes to curses pairs and attributes.
#include "door/console_style.h"

namespace door {

namespace {

// PC colour order (black, blue, green, cyan, red, magenta, brown, grey) to
// the terminal's (black, red, green, yellow, blue, magenta, cyan, white).
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

int ForegroundsOf(ColourMode mode) {
  return mode == ColourMode::kSixteen ? 16 : 8;
}

// Grey on black (fg 7, bg 0) lands on pair 0.
short PairIndex(int fg, int bg, ColourMode mode) {
  return static_cast<short>((bg * ForegroundsOf(mode) + fg) ^ 7);
}

}  // namespace

ColourMode ModeFor(bool hasColours, int colours, int pairs) {
  if (!hasColours || colours < 8) return ColourMode::kMonochrome;
  if (colours >= 16 && pairs >= 128) return ColourMode::kSixteen;
  if (pairs >= 64) return ColourMode::kEight;
  return ColourMode::kMonochrome;
}

CellStyle StyleOf(std::uint8_t attribute, ColourMode mode) {
  int fg = attribute & 0x0F;
  int bg = (attribute >> 4) & 0x07;
  attr_t attrs = (attribute & 0x80) ? A_BLINK : A_NORMAL;
  if (mode == ColourMode::kMonochrome) {
    if (fg > 7) attrs |= A_BOLD;
    if (bg != 0) attrs |= A_REVERSE;
    return {0, attrs};
  }
  if (mode == ColourMode::kEight && fg > 7) {
    attrs |= A_BOLD;
    fg -= 8;
  }
  return {PairIndex(fg, bg, mode), attrs};
}

int PairCount(ColourMode mode) {
  return mode == ColourMode::kMonochrome ? 0 : ForegroundsOf(mode) * 8;
}

PairColours ColoursOfPair(short pair, ColourMode mode) {
  int index = pair ^ 7;
  int fg = index % ForegroundsOf(mode);
  int bg = index / ForegroundsOf(mode);
  short fgColour = static_cast<short>(kCursesColour[fg & 7] + (fg > 7 ? 8 : 0));
  return {fgColour, kCursesColour[bg & 7]};
}

}  // namespace door
