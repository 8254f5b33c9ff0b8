#include "main/failure_policy.h"

#include <gtest/gtest.h>

namespace bfmain {
namespace {

TEST(FailurePolicy, FollowsTableForEveryContext) {
  using A = Action;
  using F = Failure;
  struct Case {
    F failure;
    A extendedView, shortList, rebuild, other;
  } cases[] = {
      {F::kRecordBelowOne, A::kNotice, A::kNotice, A::kEnd, A::kEnd},
      {F::kPastEndOfText, A::kMainMenu, A::kNotice, A::kEnd, A::kEnd},
      {F::kFileNotFound, A::kMainMenu, A::kNotice, A::kEnd, A::kEnd},
      {F::kRenameTargetExists, A::kEnd, A::kEnd, A::kCarryOn, A::kEnd},
      {F::kBadFileName, A::kCarryOn, A::kCarryOn, A::kCarryOn, A::kCarryOn},
      {F::kOther, A::kMainMenu, A::kNotice, A::kCarryOn, A::kEnd},
  };
  for (const Case& c : cases) {
    int row = static_cast<int>(c.failure);
    EXPECT_EQ(PolicyFor(c.failure, Context::kExtendedView), c.extendedView) << row;
    EXPECT_EQ(PolicyFor(c.failure, Context::kShortList), c.shortList) << row;
    EXPECT_EQ(PolicyFor(c.failure, Context::kRebuild), c.rebuild) << row;
    EXPECT_EQ(PolicyFor(c.failure, Context::kMenu), c.other) << row;
  }
}

TEST(FailurePolicyDeathTest, EndsAtOnceWithTheReason) {
  SetContext(Context::kMenu);
  EXPECT_EXIT(OnFailure({Failure::kFileNotFound, "File not found: List.Txt"}),
              testing::ExitedWithCode(1), "bfolio19: File not found: List.Txt");
}

}  // namespace
}  // namespace bfmain
