// The extended view: one board per screen, stepped through with "]" and
// "[", its advertisement shown with V.
#ifndef BOARDFOLIO_MAIN_EXTENDED_VIEW_H_
#define BOARDFOLIO_MAIN_EXTENDED_VIEW_H_

#include "common/screen_writer.h"

namespace bfmain {

// Returns when the caller should be back at the main menu.
void ExtendedView(bbs::ScreenWriter& out);

}  // namespace bfmain

#endif  // BOARDFOLIO_MAIN_EXTENDED_VIEW_H_
