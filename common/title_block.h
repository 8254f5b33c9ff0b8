// The title block that opens the screens of the three programs: the screen
// cleared, a double rule, the program's banner, a double rule. What follows
// it (blank lines) differs from screen to screen.
#ifndef BOARDFOLIO_COMMON_TITLE_BLOCK_H_
#define BOARDFOLIO_COMMON_TITLE_BLOCK_H_

#include <string>
#include <string_view>

#include "common/frame.h"  // DoubleRule and ChoicePrompt, once declared here
#include "common/screen_writer.h"

namespace bbs {

// The banner of the add/edit and search programs: shade runs around
// "Boardfolio (Wide-Beta) Ver 2.1", colour-coded.
std::string ToolBanner();

// The rule, the banner and the rule, each in colour 9; the banner is
// colour-coded text.
void DrawBanner(ScreenWriter& out, std::string_view banner);
// The screen cleared, then DrawBanner.
void DrawTitleBlock(ScreenWriter& out, std::string_view banner);

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_TITLE_BLOCK_H_
