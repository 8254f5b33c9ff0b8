// The process-wide run state.
#include "addedit/edit_run.h"

namespace addedit {

EditRun& Run() {
  static EditRun run;
  return run;
}

}  // namespace addedit
