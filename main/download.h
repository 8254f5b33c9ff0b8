// Main menu key 7: DList.txt and syncterm.lst written from the list, the
// protocol menu, where S switches between the two files, and the sysop's
// download batch file run on the caller's line with the file chosen.
#ifndef BOARDFOLIO_MAIN_DOWNLOAD_H_
#define BOARDFOLIO_MAIN_DOWNLOAD_H_

#include <string>

#include "common/screen_writer.h"

namespace bfmain {

// The batch runner beside this program.
std::string BatrunPath();
enum class DownloadFile { kTextList, kDirectory };
const char* FileName(DownloadFile file);  // "DList.txt" or "syncterm.lst"

void DrawProtocolMenu(bbs::ScreenWriter& out);  // offering DList.txt
void DrawProtocolMenu(bbs::ScreenWriter& out, DownloadFile file);
// Returns when the caller should be back at the main menu.
void Download(bbs::ScreenWriter& out);

}  // namespace bfmain

#endif  // BOARDFOLIO_MAIN_DOWNLOAD_H_
