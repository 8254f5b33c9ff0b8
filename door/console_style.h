// How a PC screen attribute shows on the console terminal: a colour pair
// and video attributes for 16-colour, 8-colour and monochrome terminals.
#ifndef BOARDFOLIO_DOOR_CONSOLE_STYLE_H_
#define BOARDFOLIO_DOOR_CONSOLE_STYLE_H_

#include <curses.h>

#include <cstdint>

namespace door {

enum class ColourMode {
  kMonochrome,  // no colours: bright is bold, a background is reverse video
  kEight,       // 8 colours: bright foregrounds are bold
  kSixteen,
};

struct CellStyle {
  short pair;
  attr_t attrs;
};

struct PairColours {
  short fg, bg;  // curses colour numbers
};

// The mode a terminal with `colours` colours and `pairs` colour pairs gets.
ColourMode ModeFor(bool hasColours, int colours, int pairs);
// Pair 0 is grey on black (set with assume_default_colors), so that the
// screen's plain attribute needs no pair of its own.
CellStyle StyleOf(std::uint8_t attribute, ColourMode mode);
// The number of pairs the mode uses and the colours of each.
int PairCount(ColourMode mode);
PairColours ColoursOfPair(short pair, ColourMode mode);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_CONSOLE_STYLE_H_
