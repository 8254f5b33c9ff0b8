// Code page 437, the PC's character set, as Unicode: the graphic form of
// every byte (0x01-0x1F and 0x7F are the PC's glyphs, as video memory shows
// them), and the way back for keys typed on a Unicode terminal.
#ifndef BOARDFOLIO_DOOR_CP437_H_
#define BOARDFOLIO_DOOR_CP437_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace door {

// The code-page-437 bytes the screens draw with, by their glyph.
namespace glyph {
inline constexpr char kLightShade = '\xB0';   // ░
inline constexpr char kMediumShade = '\xB1';  // ▒
inline constexpr char kDarkShade = '\xB2';    // ▓
inline constexpr char kFullBlock = '\xDB';    // █
inline constexpr char kLowerHalf = '\xDC';    // ▄
inline constexpr char kUpperHalf = '\xDF';    // ▀
inline constexpr char kLeftHalf = '\xDD';     // ▌
inline constexpr char kRightHalf = '\xDE';    // ▐
inline constexpr char kDoubleLine = '\xCD';   // ═
inline constexpr char kSingleLine = '\xC4';   // ─
inline constexpr char kSingleBar = '\xB3';    // │
inline constexpr char kTopLeft = '\xDA';      // ┌
inline constexpr char kTopRight = '\xBF';     // ┐
inline constexpr char kBottomLeft = '\xC0';   // └
inline constexpr char kBottomRight = '\xD9';  // ┘
}  // namespace glyph

// The glyph of a screen byte; 0 shows as a blank.
char32_t Cp437ToUnicode(std::uint8_t byte);
// The same glyph as UTF-8, control bytes included ("\x01" is "☺").
std::string GlyphUtf8(std::uint8_t byte);
// The byte whose glyph is `ch`, or -1 when code page 437 has none.
// Codes below 0x80 stand for themselves (ASCII and control keys).
int UnicodeToCp437(char32_t ch);

// Text between code page 437 and UTF-8 (the sysop's shell, CSV and JSON):
// bytes below 0x80 stand for themselves both ways.
std::string Cp437ToUtf8(std::string_view bytes);
// False with *bad holding the first character that is not UTF-8 or has no
// code page 437 byte; *out then holds the text before it.
bool Utf8ToCp437(std::string_view text, std::string* out, std::string* bad);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_CP437_H_
