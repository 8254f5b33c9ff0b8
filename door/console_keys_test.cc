/*
 * Checks the key translation against tables of keystrokes, without a terminal. Key codes and plain
 * characters go through one function and are told apart by the flag; Alt-letters have their own.
 */
#include "door/console_keys.h"

#include <curses.h>
#include <gtest/gtest.h>

namespace door {
namespace {

// Takes an int, so 134 can be written as it is and is narrowed here just as the table stores it.
std::string Ext(int scan) {
  return std::string(1, '\0') + static_cast<char>(scan);
}

TEST(ConsoleKeysTest, TranslatesKeys) {
  struct {
    bool isKeyCode;
    std::uint32_t key;
    // A std::string, since a C string would end at the leading zero of an extended key.
    std::string want;
  } cases[] = {
      {true, static_cast<std::uint32_t>(KEY_F(3)), Ext(61)},
      {true, static_cast<std::uint32_t>(KEY_F(4)), Ext(62)},
      {true, static_cast<std::uint32_t>(KEY_F(5)), Ext(63)},
      {true, static_cast<std::uint32_t>(KEY_F(7)), Ext(65)},
      {true, static_cast<std::uint32_t>(KEY_F(8)), Ext(66)},
      {true, static_cast<std::uint32_t>(KEY_F(10)), Ext(68)},
      {true, KEY_UP, Ext(72)},
      {true, static_cast<std::uint32_t>(KEY_F(12)), Ext(134)},
      {true, KEY_ENTER, "\r"},
      {true, KEY_BACKSPACE, "\b"},
      {true, KEY_MOUSE, ""},
      {false, '\r', "\r"},
      {false, '\n', "\r"},
      {false, 0x7F, "\b"},
      {false, '\b', "\b"},
      {false, 0x1B, "\x1b"},
      {false, 0x18, "\x18"},  // Ctrl-X stops a file display
      {false, 'a', "a"},
      {false, U'\u00E9', "\x82"},  // typed é is its code page 437 byte
      {false, U'\u2588', "\xdb"},
      {false, U'\u20AC', ""},  // nothing in the set
      {false, 0, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(TranslateKey(c.isKeyCode, c.key), c.want) << c.key;
}

// Both cases of a letter must give the same code. '[' comes right after 'Z' in ASCII, so it tests
// the upper edge of the range.
TEST(ConsoleKeysTest, AltLettersGiveTheirScanCodes) {
  EXPECT_EQ(AltKey('x'), Ext(45));
  EXPECT_EQ(AltKey('X'), Ext(45));
  EXPECT_EQ(AltKey('n'), Ext(49));
  EXPECT_EQ(AltKey('q'), Ext(16));
  EXPECT_EQ(AltKey('['), "");
  EXPECT_EQ(AltKey('1'), "");
}

}  // namespace
}  // namespace door
