// Handing the caller to the search and add/edit programs through Temp.bat.
#ifndef BOARDFOLIO_MAIN_HAND_OVER_H_
#define BOARDFOLIO_MAIN_HAND_OVER_H_

namespace bfmain {

// Each writes its files and ends the program through HandOffAndCloseDoor.
void HandOverToSearch();
void HandOverToAdd();
void HandOverToEdit();

}  // namespace bfmain

#endif  // BOARDFOLIO_MAIN_HAND_OVER_H_
