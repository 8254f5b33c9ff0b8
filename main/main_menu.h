// The main menu: its screen, and the loop that polls for a key and
// dispatches it. Every operation that does not end the program comes back
// here and the screen is drawn afresh.
#ifndef BOARDFOLIO_MAIN_MAIN_MENU_H_
#define BOARDFOLIO_MAIN_MAIN_MENU_H_

#include <string>

#include "common/screen_writer.h"

namespace bfmain {

void DrawMainMenu(bbs::ScreenWriter& out, int minutesLeft);

// The menu loop; its quit and hand-over keys end the program.
void MainMenu();

}  // namespace bfmain

#endif  // BOARDFOLIO_MAIN_MAIN_MENU_H_
