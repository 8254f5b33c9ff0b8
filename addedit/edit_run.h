// The state of one listedit run: the working record and where it lives in
// the list, whether it is being added or edited, and what start-up read. Nothing of it
// outlives the run; what must survive goes to the hand-off files.
#ifndef BOARDFOLIO_ADDEDIT_EDIT_RUN_H_
#define BOARDFOLIO_ADDEDIT_EDIT_RUN_H_

#include <string>

#include "common/bbs_record.h"
#include "common/board_update.h"
#include "common/list_file.h"

namespace addedit {

// What the run is doing with the working record.
enum class EditMode {
  kNone,
  kAdding,   // from the add dialogue's start to its "all correct?" question
  kEditing,  // while an existing board is being edited
};

struct EditRun {
  bbs::BbsRecord record{};  // the one record image filled, shown and written
  long position = 1;        // its position in List.dat
  bbs::OpenedBoard opened;  // the board as stored when this run opened it
  EditMode mode = EditMode::kNone;
  std::string typedNumber;   // the board-number answer, kept for the check
  std::string typedAddress;  // the internet-address answer, likewise
  std::string advertSwitch;  // fifth configuration line; "" when missing
  std::string modeWord;      // first item of Active.dat, upper-cased
  std::string configName;    // the configuration file named on the command line
  // What this run has written to the list, for a caller whose hand-off
  // fails afterwards: "" until then.
  std::string stored;
  bbs::ListFile list;
};

// The run of this process; the record screen's carrier check reaches it here.
EditRun& Run();

}  // namespace addedit

#endif  // BOARDFOLIO_ADDEDIT_EDIT_RUN_H_
