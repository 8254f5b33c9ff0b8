/*
 * Runs the taking of a node against real processes: a forked child plays the older call and the
 * test process the new one. The fixture sets node 3 and creates its directory, where the lock file
 * goes. The child takes the node and reports through a pipe before the test calls Take, and its
 * exit status then shows which signal ended it.
 */
#include "door/node_hold.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "common/scratch_dir_for_test.h"
#include "door/node_env.h"

namespace door {
namespace {

using bbs::ScratchDir;

class NodeHoldTest : public testing::Test {
 protected:
  void SetUp() override {
    ::setenv(kNodeVariable, "3", 1);
    std::string error;
    ASSERT_TRUE(PrepareNode(&error)) << error;
  }
  // Covers a test that stopped early with the child still running. A test that has reaped the
  // child sets holder_ to 0, so no signal goes to a pid that may have been reused.
  void TearDown() override {
    if (holder_ > 0) {
      ::kill(-holder_, SIGKILL);
      ::waitpid(holder_, nullptr, 0);
    }
    ::unsetenv(kNodeVariable);
  }

  // An older call in a process group of its own that holds node 3 and
  // stays silent; with `deaf` it ignores the hang-up signal as well.
  void StartOlderCall(bool deaf) {
    // The child writes its byte only after it has its own group, its signal setting and the lock;
    // without this wait the test could take the node first.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    holder_ = ::fork();
    ASSERT_GE(holder_, 0);
    if (holder_ == 0) {
      ::setpgid(0, 0);
      ::signal(SIGHUP, deaf ? SIG_IGN : SIG_DFL);  // whatever the test runner had
      NodeHold hold;
      std::string notice, error;
      char ok = hold.Take(&notice, &error) ? 'y' : 'n';
      (void)!::write(ready[1], &ok, 1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    // With the parent's write end closed, a child that dies early makes this read return 0 instead
    // of blocking for good.
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(ok, 'y');
  }

  ScratchDir dir_;
  // The child's pid and, after its setpgid(0, 0), also its process group, which is why TearDown
  // can signal -holder_.
  pid_t holder_ = 0;
};

TEST(NodeHolderTest, ReadsTheHoldersLine) {
  struct Case {
    const char* text;
    pid_t pid;  // 0: not a holder's line
    pid_t group;
  } cases[] = {
      {"123 456\n", 123, 456},   {"  7 7 \r\n", 7, 7}, {"123\n", 0, 0}, {"", 0, 0},
      {"1 2 3\n", 0, 0},         {"-1 5\n", 0, 0},     {"0 5\n", 0, 0}, {"9 x\n", 0, 0},
      {"99999999999 1\n", 0, 0},
  };
  // Refused text must leave the holder at 0 0. In the last row parsing stops after ten digits, and
  // 9999999999 is above the pid limit of 0x7fffffff.
  for (const Case& c : cases) {
    NodeHolder holder;
    EXPECT_EQ(ParseNodeHolder(c.text, &holder), c.pid != 0) << c.text;
    EXPECT_EQ(holder.pid, c.pid) << c.text;
    EXPECT_EQ(holder.group, c.group) << c.text;
  }
}

TEST_F(NodeHoldTest, AFreeNodeIsTakenWhateverAnEndedCallWroteThere) {
  // The lock decides, not the text: nobody locks this file, so Take succeeds at once and
  // overwrites the line without signalling the group it names.
  ScratchDir::Put("nodes/3/Node.lck", "1 1\n");  // a call long gone
  NodeHold hold;
  std::string notice, error;
  ASSERT_TRUE(hold.Take(&notice, &error)) << error;
  EXPECT_EQ(notice, "");
  EXPECT_EQ(ScratchDir::Slurp("nodes/3/Node.lck"),
            std::to_string(::getpid()) + " " + std::to_string(::getpgrp()) + "\n");
  EXPECT_TRUE(NodeIsOurs());
}

TEST_F(NodeHoldTest, AnOlderCallIsHungUpOrKilledAndTheNodeTaken) {
  for (bool deaf : {false, true}) {
    StartOlderCall(deaf);
    const pid_t older = holder_;
    // The lock is held and the recorded group is the child's, not the test's own.
    EXPECT_FALSE(NodeIsOurs()) << deaf;
    NodeHold hold;
    std::string notice, error;
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(hold.Take(&notice, &error)) << error;
    auto took = std::chrono::steady_clock::now() - start;
    int status = 0;
    ASSERT_EQ(::waitpid(older, &status, 0), older);
    holder_ = 0;
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string said = "An earlier call still held node 3 (process group " +
                             std::to_string(older) + "): hung it up";
    if (deaf) {
      EXPECT_EQ(WTERMSIG(status), SIGKILL);
      EXPECT_EQ(notice, said + ", killed it");
      // Take waits out the full 2000 ms before SIGKILL, so a shorter time would mean the grace was
      // cut.
      EXPECT_GE(took, kHangupGrace);
    } else {
      EXPECT_EQ(WTERMSIG(status), SIGHUP);
      EXPECT_EQ(notice, said);
      EXPECT_LT(took, kHangupGrace);
    }
    EXPECT_TRUE(NodeIsOurs());
  }
}

TEST_F(NodeHoldTest, WithoutANodeThereIsNothingToHold) {
  ::unsetenv(kNodeVariable);
  NodeHold hold;
  std::string notice, error;
  EXPECT_TRUE(hold.Take(&notice, &error));
  // Take succeeds here without a lock, so Held() being false does not by itself mean failure.
  EXPECT_FALSE(hold.Held());
  EXPECT_TRUE(NodeIsOurs());
  EXPECT_FALSE(std::filesystem::exists("Node.lck"));
}

}  // namespace
}  // namespace door
