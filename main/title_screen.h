// The first screen of a door run: the name in block letters, the letter
// cells "On-Line BBS List", and the notice panel that says what the
// directory is for.
#ifndef BOARDFOLIO_MAIN_TITLE_SCREEN_H_
#define BOARDFOLIO_MAIN_TITLE_SCREEN_H_

#include <string>
#include <vector>

#include "common/screen_writer.h"

namespace bfmain {

// The four lines of block letters, in code page 437.
std::vector<std::string> BlockLetterLines();
// The three notice texts, 55 characters each.
std::vector<std::string> NoticeTexts();

void DrawTitleScreen(bbs::ScreenWriter& out);
void DrawNoticePanel(bbs::ScreenWriter& out);

}  // namespace bfmain

#endif  // BOARDFOLIO_MAIN_TITLE_SCREEN_H_
