// The menus of the record's choice fields that the add/edit program and the
// search program both show: the maximum speed and the board software. Each
// row is a key, the label the caller reads and the text MaxBaud or Software
// stores. The first rows are the original menus with their keys and bytes;
// the later ones were added for today's boards.
#ifndef BOARDFOLIO_COMMON_BOARD_CHOICES_H_
#define BOARDFOLIO_COMMON_BOARD_CHOICES_H_

#include <span>
#include <string>
#include <vector>

namespace bbs {

struct BoardChoice {
  char key;            // a digit or an upper-case letter
  const char* label;   // code page 437
  const char* stored;  // nullptr: "Other", the caller types the text
};

// MaxBaud of a board reached over the internet only: "Internet" does not
// fit the 7 bytes.
inline constexpr const char* kInternetBaud = "TCP/IP";

std::span<const BoardChoice> BaudChoices();
std::span<const BoardChoice> SoftwareChoices();

// The row of a key (either case), nullptr for a key not offered.
const BoardChoice* FindBoardChoice(std::span<const BoardChoice> choices, char key);
// Every key of the menu, upper case, for a one-key question.
std::string ChoiceKeys(std::span<const BoardChoice> choices);

// The menu's lines: "@X09[" keyCode key "@X09]@X05 " label, in `columns`
// columns (filled top to bottom) of `cellWidth` visible characters, each
// line led by `indent` blanks.
std::vector<std::string> ChoiceMenuLines(std::span<const BoardChoice> choices, const char* keyCode,
                                         int indent, int columns, int cellWidth);

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_BOARD_CHOICES_H_
