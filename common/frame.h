// The pieces the screens frame their headings with: runs of one glyph, the
// shade ramps around a title, the double rule and the menus' time-left
// prompt. Results are code-page-437 text; colour codes are the caller's.
#ifndef BOARDFOLIO_COMMON_FRAME_H_
#define BOARDFOLIO_COMMON_FRAME_H_

#include <string>
#include <string_view>

namespace bbs {

// `count` copies of one glyph.
std::string Repeat(char glyph, int count);

// How many of each shade a ramp holds.
struct Shades {
  int light = 0;
  int medium = 0;
  int dark = 0;
  int full = 0;
};
// Light shades, then medium, dark and full blocks: the left side of a frame.
std::string ShadeRamp(Shades shades);
// The same from full blocks back to light shades: the right side.
std::string ShadeRampBack(Shades shades);
// ShadeRamp(left), `middle`, ShadeRampBack(right).
std::string ShadeFrame(Shades left, std::string_view middle, Shades right);
// A frame whose sides mirror each other.
std::string ShadeFrame(Shades sides, std::string_view middle);

// 79 double horizontal lines.
std::string DoubleRule();

// The menus' last line: "Choose thy Fate (Time Left: 45)", the minutes
// with a leading blank unless negative.
std::string ChoicePrompt(int minutesLeft);

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_FRAME_H_
