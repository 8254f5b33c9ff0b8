// For the unit tests of the local screen and what draws on it: the
// characters of one screen row.
#ifndef BOARDFOLIO_DOOR_LOCAL_SCREEN_FOR_TEST_H_
#define BOARDFOLIO_DOOR_LOCAL_SCREEN_FOR_TEST_H_

#include <string>

#include "door/local_screen.h"

namespace door {

// The characters of a screen row, trailing blanks removed.
inline std::string RowText(const LocalScreen& s, int row) {
  std::string text;
  for (int col = 1; col <= LocalScreen::kColumns; ++col)
    text += static_cast<char>(s.CharAt(row, col));
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

}  // namespace door

#endif  // BOARDFOLIO_DOOR_LOCAL_SCREEN_FOR_TEST_H_
