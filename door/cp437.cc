// The code page 437 table and its reverse lookup.
#include "door/cp437.h"

#include <array>

namespace door {

namespace {

// clang-format off
constexpr std::array<char32_t, 256> kGlyphs = {
    U' ', U'\x263A', U'\x263B', U'\x2665', U'\x2666', U'\x2663', U'\x2660', U'\x2022',  // 00
    U'\x25D8', U'\x25CB', U'\x25D9', U'\x2642', U'\x2640', U'\x266A', U'\x266B', U'\x263C',  // 08
    U'\x25BA', U'\x25C4', U'\x2195', U'\x203C', U'\x00B6', U'\x00A7', U'\x25AC', U'\x21A8',  // 10
    U'\x2191', U'\x2193', U'\x2192', U'\x2190', U'\x221F', U'\x2194', U'\x25B2', U'\x25BC',  // 18
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'',  // 20
    U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',  // 28
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7',  // 30
    U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',  // 38
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G',  // 40
    U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',  // 48
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W',  // 50
    U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',  // 58
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g',  // 60
    U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',  // 68
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w',  // 70
    U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'\x2302',  // 78
    U'\x00C7', U'\x00FC', U'\x00E9', U'\x00E2', U'\x00E4', U'\x00E0', U'\x00E5', U'\x00E7',  // 80
    U'\x00EA', U'\x00EB', U'\x00E8', U'\x00EF', U'\x00EE', U'\x00EC', U'\x00C4', U'\x00C5',  // 88
    U'\x00C9', U'\x00E6', U'\x00C6', U'\x00F4', U'\x00F6', U'\x00F2', U'\x00FB', U'\x00F9',  // 90
    U'\x00FF', U'\x00D6', U'\x00DC', U'\x00A2', U'\x00A3', U'\x00A5', U'\x20A7', U'\x0192',  // 98
    U'\x00E1', U'\x00ED', U'\x00F3', U'\x00FA', U'\x00F1', U'\x00D1', U'\x00AA', U'\x00BA',  // A0
    U'\x00BF', U'\x2310', U'\x00AC', U'\x00BD', U'\x00BC', U'\x00A1', U'\x00AB', U'\x00BB',  // A8
    U'\x2591', U'\x2592', U'\x2593', U'\x2502', U'\x2524', U'\x2561', U'\x2562', U'\x2556',  // B0
    U'\x2555', U'\x2563', U'\x2551', U'\x2557', U'\x255D', U'\x255C', U'\x255B', U'\x2510',  // B8
    U'\x2514', U'\x2534', U'\x252C', U'\x251C', U'\x2500', U'\x253C', U'\x255E', U'\x255F',  // C0
    U'\x255A', U'\x2554', U'\x2569', U'\x2566', U'\x2560', U'\x2550', U'\x256C', U'\x2567',  // C8
    U'\x2568', U'\x2564', U'\x2565', U'\x2559', U'\x2558', U'\x2552', U'\x2553', U'\x256B',  // D0
    U'\x256A', U'\x2518', U'\x250C', U'\x2588', U'\x2584', U'\x258C', U'\x2590', U'\x2580',  // D8
    U'\x03B1', U'\x00DF', U'\x0393', U'\x03C0', U'\x03A3', U'\x03C3', U'\x00B5', U'\x03C4',  // E0
    U'\x03A6', U'\x0398', U'\x03A9', U'\x03B4', U'\x221E', U'\x03C6', U'\x03B5', U'\x2229',  // E8
    U'\x2261', U'\x00B1', U'\x2265', U'\x2264', U'\x2320', U'\x2321', U'\x00F7', U'\x2248',  // F0
    U'\x00B0', U'\x2219', U'\x00B7', U'\x221A', U'\x207F', U'\x00B2', U'\x25A0', U'\x00A0',  // F8
};
// clang-format on

}  // namespace

// The table has 256 entries, so no byte value can index outside it.
char32_t Cp437ToUnicode(std::uint8_t byte) {
  return kGlyphs[byte];
}

// Searches the table from the front, while codes below 0x80 return at once without a look at it.
// U+263A therefore gives 0x01, but the control code 0x01 also gives 0x01.
int UnicodeToCp437(char32_t ch) {
  if (ch < 0x80) return static_cast<int>(ch);
  // Entry 0 is left out because it is a blank, whose code is 0x20. The skip below stops short of
  // 0x7F, since that entry holds U+2302 and not an ASCII character.
  for (int b = 1; b < 256; ++b) {
    if (b >= 0x20 && b < 0x7F) continue;  // printable ASCII is its own code
    if (kGlyphs[b] == ch) return b;
  }
  return -1;
}

namespace {

// Writes one to three bytes, so `ch` must be below 0x10000, as every entry of kGlyphs is. U+2591
// comes out as E2 96 91.
void AppendUtf8(char32_t ch, std::string* out) {
  if (ch < 0x80) {
    *out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    *out += static_cast<char>(0xC0 | (ch >> 6));
    *out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    *out += static_cast<char>(0xE0 | (ch >> 12));
    *out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

// The length of the UTF-8 sequence at text[i] and its character; 0 when it
// is not one.
std::size_t DecodeUtf8(std::string_view text, std::size_t i, char32_t* ch) {
  // Plain char may be signed; without the cast a byte such as 0xE2 could turn negative and spoil
  // the comparisons and shifts below.
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  // The high bits of the lead byte give the length: 110 means 2, 1110 means 3, 11110 means 4. A
  // continuation byte (10 at the top) cannot start a character and gives 0.
  std::size_t n = lead < 0x80         ? 1
                  : (lead >> 5) == 6  ? 2
                  : (lead >> 4) == 14 ? 3
                  : (lead >> 3) == 30 ? 4
                                      : 0;
  // Must come before the loop, which reads n - 1 bytes further on; a sequence cut off by the end
  // of the text stops here.
  if (n == 0 || i + n > text.size()) return 0;
  // The mask keeps the lead's payload bits: 0x1F for 2 bytes, 0x0F for 3, 0x07 for 4.
  char32_t value = n == 1 ? lead : lead & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(i + k) & 0x3F);
  }
  *ch = value;
  // `*ch` is set only on this path; after a return of 0 it keeps its old value.
  return n;
}

}  // namespace

std::string GlyphUtf8(std::uint8_t byte) {
  std::string out;
  AppendUtf8(Cp437ToUnicode(byte), &out);
  return out;
}

// Unlike GlyphUtf8, leaves bytes below 0x80 as they are, so a line feed stays a line feed and does
// not become the picture at 0x0A.
std::string Cp437ToUtf8(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const auto b = static_cast<std::uint8_t>(c);
    AppendUtf8(b < 0x80 ? b : Cp437ToUnicode(b), &out);
  }
  return out;
}

// Replaces what `*out` held and leaves `*bad` alone on success. `text` must not be a view of
// `*out`, which is overwritten while `text` is still being read.
bool Utf8ToCp437(std::string_view text, std::string* out, std::string* bad) {
  // ASCII is the same in both, and most text is ASCII: it goes across whole.
  std::size_t ascii = 0;
  while (ascii < text.size() && static_cast<unsigned char>(text[ascii]) < 0x80) ++ascii;
  out->assign(text.substr(0, ascii));
  // Steps by whole characters: `i` moves on by the sequence length at the end of each round.
  for (std::size_t i = ascii; i < text.size();) {
    char32_t ch = 0;
    const std::size_t n = DecodeUtf8(text, i, &ch);
    // Bad UTF-8 and a character without a glyph both end as -1; `n` still tells them apart.
    const int byte = n == 0 ? -1 : ch < 0x80 ? static_cast<int>(ch) : UnicodeToCp437(ch);
    // A well-formed character is reported whole, U+2603 as its three bytes. Bad UTF-8 has no known
    // length, so one byte is reported.
    if (byte < 0) {
      *bad = std::string(text.substr(i, n == 0 ? 1 : n));
      return false;
    }
    *out += static_cast<char>(byte);
    i += n;
  }
  return true;
}

}  // namespace door
