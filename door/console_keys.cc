// Key tables: ncurses key codes and letters to PC scan codes.
#include "door/console_keys.h"

#include <curses.h>

#include "door/cp437.h"

namespace door {

namespace {

// The scan is a signed char, so codes above 127 are written less 256: 133 is -123.
struct ScanKey {
  int curses;
  char scan;
};

constexpr ScanKey kKeyCodes[] = {
    {KEY_F(1), 59},    {KEY_F(2), 60},    {KEY_F(3), 61},  {KEY_F(4), 62}, {KEY_F(5), 63},
    {KEY_F(6), 64},    {KEY_F(7), 65},    {KEY_F(8), 66},  {KEY_F(9), 67}, {KEY_F(10), 68},
    {KEY_HOME, 71},    {KEY_UP, 72},      {KEY_PPAGE, 73}, {KEY_LEFT, 75}, {KEY_RIGHT, 77},
    {KEY_END, 79},     {KEY_DOWN, 80},    {KEY_NPAGE, 81}, {KEY_IC, 82},   {KEY_DC, 83},
    {KEY_F(11), -123}, {KEY_F(12), -122},  // 133 and 134
};

// Scan codes of the letter keys A to Z, by keyboard row.
constexpr char kLetterScans[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                   49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

// The zero is built by count because a "\0" literal would convert to an empty string.
std::string Extended(char scan) {
  return std::string(1, '\0') + scan;
}

}  // namespace

std::string TranslateKey(bool isKeyCode, std::uint32_t key) {
  // Key codes and characters overlap in number, so the flag must be tested before the value.
  if (isKeyCode) {
    if (key == KEY_ENTER) return "\r";
    if (key == KEY_BACKSPACE) return "\b";
    for (const ScanKey& k : kKeyCodes) {
      if (static_cast<std::uint32_t>(k.curses) == key) return Extended(k.scan);
    }
    return "";
  }
  if (key == '\r' || key == '\n') return "\r";
  // Many terminals send 0x7F for the Backspace key.
  if (key == '\b' || key == 0x7F) return "\b";
  int byte = UnicodeToCp437(key);
  // A zero byte is refused as well, since it would look like the start of an extended key.
  if (byte <= 0) return "";
  return std::string(1, static_cast<char>(byte));
}

std::string AltKey(std::uint32_t letter) {
  // 'x' (120) becomes 'X' (88), index 23 in the table, scan code 45. The range check below guards
  // that index.
  if (letter >= 'a' && letter <= 'z') letter -= 'a' - 'A';
  if (letter < 'A' || letter > 'Z') return "";
  return Extended(kLetterScans[letter - 'A']);
}

}  // namespace door
