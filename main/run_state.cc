// The run state.
#include "main/run_state.h"

#include "main/failure_policy.h"

namespace bfmain {

RunState& State() {
  static RunState state;
  return state;
}

void ResetForMainMenu() {
  State() = RunState{};
  SetContext(Context::kMenu);
}

}  // namespace bfmain
