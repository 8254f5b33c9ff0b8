/*
 * Feeds fixed byte strings through the encoder and the decoder and compares the whole results.
 * Encoder table cases get a fresh object each, while the checks after them reuse one to cover
 * state held between calls. Decoder cases go through Decode, which sends one byte at a time and
 * gathers keys and refusals; dropped input shows up in neither.
 */
#include "door/line/utf8_caller.h"

#include <gtest/gtest.h>

#include <string>

namespace door {
namespace {

TEST(Utf8EncoderTest, Cp437BecomesUtf8AndSequencesPass) {
  // Some literals are split because a hex escape would take in a following hex digit such as the
  // 7. The NUL needs an explicit length, or the string would end before it.
  const std::pair<std::string, std::string> cases[] = {
      {"plain text\r\n", "plain text\r\n"},
      {"\xC9\xCD\xBB", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97"},                  // ╔═╗
      {"\xB0\xB1\xB2\xDB", "\xE2\x96\x91\xE2\x96\x92\xE2\x96\x93\xE2\x96\x88"},  // ░▒▓█
      {"Z\x81rich \x82t\xE9", "Z\xC3\xBCrich \xC3\xA9t\xCE\x98"},                // ü é Θ
      {"\x80\x9F\xFF", "\xC3\x87\xC6\x92\xC2\xA0"},  // no C1 byte alone: Ç ƒ NBSP
      {"\x1B[1;37;44mA\x1B[0m", "\x1B[1;37;44mA\x1B[0m"},
      {"\x1B[2J\x1B"
       "7\x1B[?25h",
       "\x1B[2J\x1B"
       "7\x1B[?25h"},
      {"\a\b\t\x1B", "\a\b\t\x1B"},
      {"\x01\x03\x7F", "\xE2\x98\xBA\xE2\x99\xA5\xE2\x8C\x82"},  // ☺ ♥ ⌂
      {"\f", "\f"},
      {std::string("\0", 1), std::string("\0", 1)},
  };
  for (const auto& [in, want] : cases) {
    Utf8Encoder encoder;
    EXPECT_EQ(encoder.Encode(in), want) << in;
  }
  // A sequence cut between two sends, and a stray high byte inside one.
  Utf8Encoder encoder;
  // The second call starts inside the sequence: m closes it, x is text and 0xB3 becomes U+2502.
  EXPECT_EQ(encoder.Encode("\x1B[1;3") + encoder.Encode("1mx\xB3"), "\x1B[1;31mx\xE2\x94\x82");
  EXPECT_EQ(encoder.Encode("\x1B[\xC4"), "\x1B[\xE2\x94\x80");
}

std::string Decode(const std::string& bytes, int* refused) {
  Utf8Decoder decoder;
  std::string keys;
  *refused = 0;
  for (char c : bytes) {
    char key = 0;
    switch (decoder.Feed(static_cast<std::uint8_t>(c), &key)) {
      case Utf8Decoder::Result::kKey:
        keys += key;
        break;
      case Utf8Decoder::Result::kRefused:
        ++*refused;
        break;
      case Utf8Decoder::Result::kNone:
        break;
    }
  }
  return keys;
}

TEST(Utf8DecoderTest, TypedCharactersBecomeCp437) {
  struct Case {
    const char* what;
    std::string in;
    std::string keys;
    int refused;
  };
  // In the cut short case, z ends the partial 0xC3 and is itself a key. 0xC2 0x85 gives U+0085,
  // below U+00A0, so it is refused; 0xE0 0x80 0xAF gives 0x2F from three bytes, which is overlong
  // and dropped.
  const Case cases[] = {
      {"ASCII and controls", "ab\r\b\x1B[A", "ab\r\b\x1B[A", 0},
      {"accents and a box", "\xC3\xBC\xC3\xA9\xE2\x95\x90", "\x81\x82\xCD", 0},
      {"no code page 437 form",
       "a\xE2\x82\xAC"
       "b\xF0\x9F\x98\x80",
       "ab", 2},
      {"glyphs of control bytes", "\xE2\x98\xBA\xE2\x8C\x82", "", 2},
      {"a C1 control as UTF-8", "\xC2\x85", "", 1},
      {"cut short", "\xC3z\xE2\x95q", "zq", 0},
      {"stray and invalid bytes", "\x80\xBF\xC0\xAF\xC1\xFF\xF5x", "x", 0},
      {"overlong and surrogate", "\xE0\x80\xAF\xED\xA0\x80\xF0\x80\x80\xAFy", "y", 0},
  };
  for (const Case& c : cases) {
    int refused = 0;
    EXPECT_EQ(Decode(c.in, &refused), c.keys) << c.what;
    EXPECT_EQ(refused, c.refused) << c.what;
  }
}

}  // namespace
}  // namespace door
