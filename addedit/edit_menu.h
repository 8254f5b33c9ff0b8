// The edit entry (which board, and may this caller change it), the edit
// menu with its key table, the disabled message and the save.
#ifndef BOARDFOLIO_ADDEDIT_EDIT_MENU_H_
#define BOARDFOLIO_ADDEDIT_EDIT_MENU_H_

#include <string>

#include "addedit/edit_run.h"
#include "addedit/flow.h"
#include "common/screen_writer.h"

namespace addedit {

// Mode word EDIT: asks for the board's name and opens the first board of
// that name the caller may change (the edit menu next), or refuses (the
// return path).
Step EditEntry(EditRun& run);

// The edit menu step for the working record: left for the upload offer,
// or by the save or a blank name for the return path.
Step EditMenu(EditRun& run);

// The position of the first record that `typedName` names and the caller
// may change, or 0 when the walk reaches the end of the list; -1 with
// *error when a read fails. The record found is left in *record.
long FindEditable(bbs::ListFile& list, const std::string& typedName, const std::string& userName,
                  const std::string& sysopName, bbs::BbsRecord* record, std::string* error);

// The menu screen, drawn through `out`.
void DrawEditMenu(bbs::ScreenWriter& out, int minutesLeft);
// The menu's last line: "Choose thy Fate (…Time Left: 12…)".
std::string TimeLeftLine(int minutesLeft);

}  // namespace addedit

#endif  // BOARDFOLIO_ADDEDIT_EDIT_MENU_H_
