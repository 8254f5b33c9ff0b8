// The failure table, one row per kind of failure.
#include "main/failure_policy.h"

#include <cstdio>
#include <cstdlib>

#include "door/close_door.h"

namespace bfmain {
namespace {

struct Row {
  Failure failure;
  Action extendedView, shortList, rebuild, other;
};

// A record number below 1 cannot happen during a rebuild, which counts up
// from 1; should it, ending is the safe answer.
constexpr Row kTable[] = {
    {Failure::kRecordBelowOne, Action::kNotice, Action::kNotice, Action::kEnd, Action::kEnd},
    {Failure::kPastEndOfText, Action::kMainMenu, Action::kNotice, Action::kEnd, Action::kEnd},
    {Failure::kFileNotFound, Action::kMainMenu, Action::kNotice, Action::kEnd, Action::kEnd},
    {Failure::kRenameTargetExists, Action::kEnd, Action::kEnd, Action::kCarryOn, Action::kEnd},
    {Failure::kBadFileName, Action::kCarryOn, Action::kCarryOn, Action::kCarryOn, Action::kCarryOn},
    {Failure::kOther, Action::kMainMenu, Action::kNotice, Action::kCarryOn, Action::kEnd},
};

Context context = Context::kMenu;

}  // namespace

Action PolicyFor(Failure failure, Context ctx) {
  for (const Row& row : kTable) {
    if (row.failure != failure) continue;
    switch (ctx) {
      case Context::kExtendedView:
        return row.extendedView;
      case Context::kShortList:
        return row.shortList;
      case Context::kRebuild:
        return row.rebuild;
      case Context::kMenu:
        return row.other;
    }
  }
  return Action::kEnd;
}

Context CurrentContext() {
  return context;
}
void SetContext(Context ctx) {
  context = ctx;
}

Action OnFailure(const Fault& fault) {
  Action action = PolicyFor(fault.kind, context);
  // The reason goes to the sysop's screen and the host's log, not down a
  // line that may be the very thing that failed.
  if (action == Action::kEnd) door::StopWithError(fault.message, door::Audience::kSysop);
  return action;
}

}  // namespace bfmain
