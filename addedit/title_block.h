// The add/edit program's title block: the shared rule, banner and rule
// drawn through the door kit.
#ifndef BOARDFOLIO_ADDEDIT_TITLE_BLOCK_H_
#define BOARDFOLIO_ADDEDIT_TITLE_BLOCK_H_

#include "common/screen_writer.h"

namespace addedit {

// The three banner lines, each in colour 9 with one new line (no clearing).
void BannerLines();
void BannerLines(bbs::ScreenWriter& out);
// ClearScreen, the banner lines, one more new line.
void TitleBlock();

}  // namespace addedit

#endif  // BOARDFOLIO_ADDEDIT_TITLE_BLOCK_H_
