// The title block that opens the screens of the main and search programs:
// the screen cleared, a double rule, the program's banner, a double rule.
// What follows it (blank lines) differs from screen to screen.
#ifndef BOARDFOLIO_COMMON_TITLE_BLOCK_H_
#define BOARDFOLIO_COMMON_TITLE_BLOCK_H_

#include <string>
#include <string_view>

#include "common/screen_writer.h"

namespace bbs {

// 79 double horizontal lines.
std::string DoubleRule();

// The banner of the add/edit and search programs: shade runs around
// "Boardfolio (Wide-Beta) Ver 2.1", colour-coded.
std::string ToolBanner();

// The banner is colour-coded text; every line is in colour 9.
void DrawTitleBlock(ScreenWriter& out, std::string_view banner);

// The menus' last line: "Choose thy Fate (Time Left: 45)", the minutes
// with a leading blank unless negative.
std::string ChoicePrompt(int minutesLeft);

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_TITLE_BLOCK_H_
