// Main menu key 7: DList.txt written from the list, the protocol menu, and
// the sysop's download batch file run on the caller's line.
#ifndef BOARDFOLIO_MAIN_DOWNLOAD_H_
#define BOARDFOLIO_MAIN_DOWNLOAD_H_

#include <string>

#include "common/screen_writer.h"

namespace bfmain {

// The batch runner beside this program.
std::string BatrunPath();
void DrawProtocolMenu(bbs::ScreenWriter& out);
// Returns when the caller should be back at the main menu.
void Download(bbs::ScreenWriter& out);

}  // namespace bfmain

#endif  // BOARDFOLIO_MAIN_DOWNLOAD_H_
