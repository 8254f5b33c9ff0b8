// The main program's one answer to a failed file or record operation,
// chosen by what the program is doing (the context code) and what kind of
// failure it met. The policy says whether to carry on, show the
// no-more-accounts notice, go back to the main menu, or end the program at
// once. Operations that fail with a message are bool F(..., std::string*
// error) (their failures are kOther); those whose callers need the kind
// answer a Failure and fill the message. A Fault is the two together, as
// the policy takes them.
#ifndef BOARDFOLIO_MAIN_FAILURE_POLICY_H_
#define BOARDFOLIO_MAIN_FAILURE_POLICY_H_

#include <string>

namespace bfmain {

enum class Context { kMenu = 0, kExtendedView = 3, kShortList = 4, kRebuild = 6 };

// What an operation met: kNone when it did what it was asked; the others
// come with a message (std::string* error) naming the file or value.
enum class Failure {
  kNone,
  kRecordBelowOne,
  kPastEndOfText,
  kFileNotFound,
  kRenameTargetExists,
  kBadFileName,
  kOther,
};

enum class Action { kNotice, kMainMenu, kCarryOn, kEnd };

struct Fault {
  Failure kind = Failure::kOther;
  std::string message;  // names the file or value at fault
};

// The table itself.
Action PolicyFor(Failure failure, Context context);

// The program's current context code; entering the main menu resets it.
Context CurrentContext();
void SetContext(Context context);

// Looks the fault up for the current context. An ending action does not
// return: the reason is shown and the program exits with status 1, without
// the closing of the door or the quit path's files.
Action OnFailure(const Fault& fault);

}  // namespace bfmain

#endif  // BOARDFOLIO_MAIN_FAILURE_POLICY_H_
