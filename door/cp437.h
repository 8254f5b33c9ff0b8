// Code page 437, the PC's character set, as Unicode: the graphic form of
// every byte (0x01-0x1F and 0x7F are the PC's glyphs, as video memory shows
// them), and the way back for keys typed on a Unicode terminal.
#ifndef BOARDFOLIO_DOOR_CP437_H_
#define BOARDFOLIO_DOOR_CP437_H_

#include <cstdint>

namespace door {

// The glyph of a screen byte; 0 shows as a blank.
char32_t Cp437ToUnicode(std::uint8_t byte);
// The byte whose glyph is `ch`, or -1 when code page 437 has none.
// Codes below 0x80 stand for themselves (ASCII and control keys).
int UnicodeToCp437(char32_t ch);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_CP437_H_
