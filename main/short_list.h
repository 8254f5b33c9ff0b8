// The short list: List.Txt written from the list, then shown a page at a
// time, one board per line in the colour of its line counter.
#ifndef BOARDFOLIO_MAIN_SHORT_LIST_H_
#define BOARDFOLIO_MAIN_SHORT_LIST_H_

#include "common/screen_writer.h"

namespace bfmain {

// Returns when the caller should be back at the main menu.
void ShortList(bbs::ScreenWriter& out);

}  // namespace bfmain

#endif  // BOARDFOLIO_MAIN_SHORT_LIST_H_
