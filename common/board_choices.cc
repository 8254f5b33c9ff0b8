// The speed and software menus.
#include "common/board_choices.h"

#include <cstring>

#include "door/text.h"

namespace bbs {
namespace {

// The label is only shown and the third text is what gets stored, so "14.400" is kept as 14400. A
// stored text must fit the 7 bytes of MaxBaud, or the assignment cuts it.
constexpr BoardChoice kBaud[] = {
    {'1', "300", "300"},      {'2', "1200", "1200"},
    {'3', "2400", "2400"},    {'4', "4800", "4800"},
    {'5', "9600", "9600"},    {'6', "14.400", "14400"},
    {'7', "28.800", "28800"}, {'8', "33.600", "33600"},
    {'9', "56.000", "56000"}, {'0', "Internet", kInternetBaud},
};

// Key 3 reads as today's name of the package; it stores the original bytes,
// which a search for Wildcat finds along with any "Wildcat!" typed under
// Other. ENiGMA's last byte is the one-half sign of code page 437.
constexpr BoardChoice kSoftware[] = {
    {'1', "RemoteAccess 2.xx", "RemoteAccess 2.xx"},
    {'2', "Renegade", "Renegade"},
    {'3', "Wildcat!", "Wildcat"},
    {'4', "Spitfire", "Spitfire"},
    {'5', "Other", nullptr},
    {'6', "Synchronet", "Synchronet"},
    {'7', "Mystic", "Mystic"},
    {'8', "ENiGMA\xAB", "ENiGMA\xAB"},
    {'9', "WWIV", "WWIV"},
    {'A', "Maximus", "Maximus"},
    {'B', "Talisman", "Talisman"},
    {'C', "Telegard", "Telegard"},
    {'D', "PCBoard", "PCBoard"},
    {'E', "Iniquity", "Iniquity"},
    {'F', "MBSE BBS", "MBSE BBS"},
};

}  // namespace

// The span views a static array, so it and a row found in it stay valid for the whole run.
std::span<const BoardChoice> BaudChoices() {
  return kBaud;
}

std::span<const BoardChoice> SoftwareChoices() {
  return kSoftware;
}

const BoardChoice* FindBoardChoice(std::span<const BoardChoice> choices, char key) {
  for (const BoardChoice& c : choices)
    if (c.key == door::UpperChar(key)) return &c;
  return nullptr;
}

std::string ChoiceKeys(std::span<const BoardChoice> choices) {
  std::string keys;
  for (const BoardChoice& c : choices) keys += c.key;
  return keys;
}

std::vector<std::string> ChoiceMenuLines(std::span<const BoardChoice> choices, const char* keyCode,
                                         int indent, int columns, int cellWidth) {
  // Rounds up so that a part-filled column still gets its rows: 15 choices in 2 columns give (15 +
  // 1) / 2 = 8. columns must be at least 1.
  const std::size_t rows = (choices.size() + columns - 1) / columns;
  std::vector<std::string> lines(rows, std::string(indent, ' '));
  for (std::size_t i = 0; i < choices.size(); ++i) {
    // Goes down a column before starting the next: with 8 rows, index 8 is back on the first line
    // as its second cell.
    const std::size_t row = i % rows;
    // No further cell follows on this line, so it gets no padding. With 15 choices in 8 rows,
    // index 7 is such a cell, since 7 + 8 reaches 15.
    const bool last = i + rows >= choices.size();
    std::string& line = lines[row];
    line += std::string("@X09[") + keyCode + choices[i].key + "@X09]@X05 " + choices[i].label;
    // Counts visible characters only: the two brackets, the key and the blank make 4, while the @X
    // codes take no room. keyCode is left out of the count, so it must show nothing either. A
    // label too wide for its cell is not cut and pushes the next one right.
    int shown = 4 + static_cast<int>(std::strlen(choices[i].label));
    if (!last && shown < cellWidth) line += std::string(cellWidth - shown, ' ');
  }
  return lines;
}

}  // namespace bbs
