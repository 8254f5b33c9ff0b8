/*
 * Builds heading text by joining runs of single glyphs from Repeat. ShadeFrame sets a ramp on each
 * side of its middle, and the two-argument form passes the same counts for both sides. Nothing is
 * kept between calls.
 */
#include "common/frame.h"

#include "door/cp437.h"

namespace bbs {

using namespace door::glyph;

// A negative count gives an empty string; cast to size_t as it is, it would become a huge length.
std::string Repeat(char glyph, int count) {
  return std::string(static_cast<std::size_t>(count > 0 ? count : 0), glyph);
}

std::string ShadeRamp(Shades s) {
  return Repeat(kLightShade, s.light) + Repeat(kMediumShade, s.medium) +
         Repeat(kDarkShade, s.dark) + Repeat(kFullBlock, s.full);
}

std::string ShadeRampBack(Shades s) {
  return Repeat(kFullBlock, s.full) + Repeat(kDarkShade, s.dark) + Repeat(kMediumShade, s.medium) +
         Repeat(kLightShade, s.light);
}

std::string ShadeFrame(Shades left, std::string_view middle, Shades right) {
  std::string frame = ShadeRamp(left);
  frame += middle;
  frame += ShadeRampBack(right);
  return frame;
}

std::string ShadeFrame(Shades sides, std::string_view middle) {
  return ShadeFrame(sides, middle, sides);
}

std::string DoubleRule() {
  return Repeat(kDoubleLine, 79);
}

std::string ChoicePrompt(int minutesLeft) {
  std::string minutes = std::to_string(minutesLeft);
  // A negative number brings its own minus sign, so the blank keeps the width alike: " 5" and
  // "-5".
  if (minutesLeft >= 0) minutes = " " + minutes;
  return "Choose thy Fate (@X09Time Left:@X0F" + minutes + "@X04)";
}

}  // namespace bbs
