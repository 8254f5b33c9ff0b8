// The sixteen PC text colours by name, numbered as the colour codes
// ("@X1E": yellow on blue) and the drop files number them, and the style
// value of a PrintLine: its colour, the new lines after it and the bell.
#ifndef BOARDFOLIO_DOOR_COLOUR_H_
#define BOARDFOLIO_DOOR_COLOUR_H_

namespace door {

enum class Colour : int {
  kBlack,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGray,
  kDarkGray,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite,
};

constexpr int ColourNumber(Colour colour) {
  return static_cast<int>(colour);
}

// PrintLine(text, {.colour = kYellow, .newLines = 0}) reads as what
// PrintLine(text, 0, 0, 14) does.
struct LineStyle {
  Colour colour = Colour::kLightGray;
  int newLines = 1;
  bool bell = false;
};

}  // namespace door

#endif  // BOARDFOLIO_DOOR_COLOUR_H_
