// Console keys in the door's form: what ncurses reports for a keystroke
// turned into the one or two characters a PC keyboard gives. Function and
// cursor keys and Alt-letters are code 0 followed by the PC scan code.
#ifndef BOARDFOLIO_DOOR_CONSOLE_KEYS_H_
#define BOARDFOLIO_DOOR_CONSOLE_KEYS_H_

#include <cstdint>
#include <string>

namespace door {

// One key from get_wch; `isKeyCode` when it reported KEY_CODE_YES. "" for a
// key the door has no form for.
std::string TranslateKey(bool isKeyCode, std::uint32_t key);
// Alt with `letter` (either case), "" when `letter` is not a letter.
std::string AltKey(std::uint32_t letter);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_CONSOLE_KEYS_H_
