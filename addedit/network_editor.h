// The edit menu's network editor: the five slots listed, one edited at a
// time; an emptied slot is blanked (name and node number).
#ifndef BOARDFOLIO_ADDEDIT_NETWORK_EDITOR_H_
#define BOARDFOLIO_ADDEDIT_NETWORK_EDITOR_H_

#include "addedit/edit_run.h"

namespace addedit {

// Returns on Q; the caller goes back to the menu's first step.
void NetworkEditor(EditRun& run);
// Slot n (0-4): its name dialogue, then the node number, or blanks for both
// when the name is left blank.
void EditNetworkSlot(EditRun& run, int slot);

}  // namespace addedit

#endif  // BOARDFOLIO_ADDEDIT_NETWORK_EDITOR_H_
