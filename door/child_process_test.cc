/*
 * Checks which command line CommandArgv chooses, then runs real children through RunChild and
 * looks at the exit status, the message for a failed start and the bytes passed over pipes. The
 * children need /bin/sh, and the last test also looks in /proc/self/fd.
 */
#include "door/child_process.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

namespace door {
namespace {

TEST(ChildProcessTest, CommandComIsTheSysopsShellAndTheRestGoThroughSh) {
  setenv("SHELL", "/bin/bash", 1);
  EXPECT_EQ(CommandArgv("Command.Com"), std::vector<std::string>{"/bin/bash"});
  EXPECT_EQ(CommandArgv(" COMMAND.COM "), std::vector<std::string>{"/bin/bash"});
  EXPECT_EQ(CommandArgv("command.com /c dir"),
            (std::vector<std::string>{"/bin/sh", "-c", "command.com /c dir"}));
  EXPECT_EQ(CommandArgv("rz -b"), (std::vector<std::string>{"/bin/sh", "-c", "rz -b"}));
  // An empty SHELL counts as unset, so both cases fall back to /bin/sh.
  setenv("SHELL", "", 1);
  EXPECT_EQ(CommandArgv("Command.Com"), std::vector<std::string>{"/bin/sh"});
  unsetenv("SHELL");
  EXPECT_EQ(CommandArgv("Command.Com"), std::vector<std::string>{"/bin/sh"});
}

TEST(ChildProcessTest, ReportsExitStatusSignalAndFailureToStart) {
  std::string error;
  EXPECT_EQ(RunChild({"/bin/sh", "-c", "exit 3"}, {}, &error), 3);
  // The shell sends SIGTERM, number 15, to its own pid, so it ends by a signal and not by an exit.
  EXPECT_EQ(RunChild({"/bin/sh", "-c", "kill -TERM $$"}, {}, &error), 128 + 15);
  EXPECT_EQ(RunChild({"no-such-program-here"}, {}, &error), -1);
  EXPECT_EQ(error, "Cannot start no-such-program-here: No such file or directory");
}

// The child reads the line and answers on it, as a file-transfer program
// does; it must see blocking descriptors and not the door's own copy.
TEST(ChildProcessTest, ChildTalksOnTheGivenLineWhichBlocksOnlyForItsRun) {
  int toChild[2], fromChild[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(fromChild), 0);
  fcntl(toChild[0], F_SETFL, O_NONBLOCK);
  ASSERT_EQ(write(toChild[1], "hello\n", 6), 6);
  close(toChild[1]);
  std::string script = "read word; test -e /proc/self/fd/" + std::to_string(fromChild[1]) +
                       " && echo visible >&2; echo \"got $word\"";
  // The same pipe end is output and hideFd: the child keeps it as descriptor 1 while the original
  // number is closed.
  ChildStreams streams{toChild[0], fromChild[1], fromChild[1]};
  std::string error;
  EXPECT_EQ(RunChild({"/bin/sh", "-c", script}, streams, &error), 0) << error;
  // With the last write end closed, a child that wrote nothing would give end of file below
  // instead of a read that never returns.
  close(fromChild[1]);
  char answer[32] = {};
  EXPECT_EQ(read(fromChild[0], answer, sizeof answer - 1), 10);
  EXPECT_STREQ(answer, "got hello\n");
  EXPECT_TRUE(fcntl(toChild[0], F_GETFL) & O_NONBLOCK);
  close(toChild[0]);
  close(fromChild[0]);
}

}  // namespace
}  // namespace door
