// The heading every screen of the main program but the main menu and the
// title screen starts with, and the title banner it shares with the menu.
#ifndef BOARDFOLIO_MAIN_PAGE_HEADER_H_
#define BOARDFOLIO_MAIN_PAGE_HEADER_H_

#include <string>

#include "common/screen_writer.h"

namespace bfmain {

std::string TitleBanner();
void DrawPageHeader(bbs::ScreenWriter& out);

}  // namespace bfmain

#endif  // BOARDFOLIO_MAIN_PAGE_HEADER_H_
