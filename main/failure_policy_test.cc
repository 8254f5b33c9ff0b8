#include "main/failure_policy.h"

#include <gtest/gtest.h>

#include "door/program_info.h"

namespace bfmain {
namespace {

constexpr Failure kAllFailures[] = {Failure::kRecordBelowOne, Failure::kPastEndOfText,
                                    Failure::kFileNotFound,   Failure::kRenameTargetExists,
                                    Failure::kBadFileName,    Failure::kOther};
constexpr Context kAllContexts[] = {Context::kMenu, Context::kExtendedView, Context::kShortList,
                                    Context::kRebuild};

TEST(FailurePolicy, ABadFileNameNeverStopsAnything) {
  for (Context c : kAllContexts)
    EXPECT_EQ(PolicyFor(Failure::kBadFileName, c), Action::kCarryOn) << static_cast<int>(c);
}

TEST(FailurePolicy, OutsideTheViewsAndTheRebuildEveryOtherFailureEnds) {
  for (Failure f : kAllFailures) {
    if (f == Failure::kBadFileName) continue;
    EXPECT_EQ(PolicyFor(f, Context::kMenu), Action::kEnd) << static_cast<int>(f);
  }
}

// Both views leave for the main menu; the short list shows the notice on
// the way, and so does the extended view when the record number fell below 1.
TEST(FailurePolicy, TheViewsGoBackToTheMenuAndOnlyARenameEndsThem) {
  for (Failure f : {Failure::kPastEndOfText, Failure::kFileNotFound, Failure::kOther}) {
    EXPECT_EQ(PolicyFor(f, Context::kExtendedView), Action::kMainMenu) << static_cast<int>(f);
    EXPECT_EQ(PolicyFor(f, Context::kShortList), Action::kNotice) << static_cast<int>(f);
  }
  for (Context view : {Context::kExtendedView, Context::kShortList}) {
    EXPECT_EQ(PolicyFor(Failure::kRecordBelowOne, view), Action::kNotice);
    EXPECT_EQ(PolicyFor(Failure::kRenameTargetExists, view), Action::kEnd);
  }
}

// A rename onto the same name is the rebuild's normal case, so it and other
// failures are skipped; a file that cannot be read through ends it.
TEST(FailurePolicy, TheRebuildSkipsRenamesAndEndsOnWhatItCannotRead) {
  EXPECT_EQ(PolicyFor(Failure::kRenameTargetExists, Context::kRebuild), Action::kCarryOn);
  EXPECT_EQ(PolicyFor(Failure::kOther, Context::kRebuild), Action::kCarryOn);
  for (Failure f : {Failure::kRecordBelowOne, Failure::kPastEndOfText, Failure::kFileNotFound})
    EXPECT_EQ(PolicyFor(f, Context::kRebuild), Action::kEnd) << static_cast<int>(f);
}

TEST(FailurePolicyDeathTest, EndsAtOnceWithTheReason) {
  char* noWords[] = {nullptr};
  door::AnswerHelpOrVersion(1, noWords, {"bfolio19", "", "", "", true});
  SetContext(Context::kMenu);
  EXPECT_EXIT(OnFailure({Failure::kFileNotFound, "File not found: List.Txt"}),
              testing::ExitedWithCode(1), "bfolio19: File not found: List.Txt");
}

}  // namespace
}  // namespace bfmain
