/*
 * Runs the folder handling on real files in a scratch directory: reading one point's lists, taking
 * and refusing the busy flag, and placing packets. Paths such as "out" and "." are relative, so
 * the tests count on ScratchDir making its directory the current one.
 */
#include "share/bso.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

#include <filesystem>

#include "common/scratch_dir_for_test.h"

namespace share {
namespace {

using bbs::ScratchDir;

TEST(Bso, TakesTheListsAndPacketsOfItsPointOnly) {
  ScratchDir dir;
  std::filesystem::create_directory("out");
  // One line for each treatment: removed after reading, truncated, skipped, and only read. The
  // first ends in CR LF and the others in LF, so both line ends are covered.
  ScratchDir::Put("out/00000001.flo", "^" + (dir.path() / "p1.pkt").string() +
                                          "\r\n#/x/p2.pkt\n~/x/skip.pkt\n/x/keep.pkt\n");
  // The upper-case extension shows that letter case is ignored.
  ScratchDir::Put("out/00000001.HUT", "packet");
  ScratchDir::Put("out/00000002.flo", "^/x/other.pkt\n");
  ScratchDir::Put("out/00000001.bsy", "");
  Inbound in;
  std::string error;
  ASSERT_TRUE(ListInbound("out", 1, &in, &error)) << error;
  const std::string p1 = (dir.path() / "p1.pkt").string();
  EXPECT_EQ(in.packets,
            (std::vector<std::string>{p1, "/x/p2.pkt", "/x/keep.pkt", "out/00000001.HUT"}));
  EXPECT_EQ(in.removals, (std::vector<std::string>{p1, "out/00000001.flo", "out/00000001.HUT"}));
  EXPECT_EQ(in.truncations, std::vector<std::string>{"/x/p2.pkt"});

  ScratchDir::Put("p1.pkt", "x");
  // Built by hand from the scratch files alone, so that the /x paths of the list are not touched.
  ASSERT_TRUE(FinishInbound(Inbound{{}, {p1, "out/00000001.flo"}, {}}, &error)) << error;
  EXPECT_FALSE(std::filesystem::exists(p1));
  EXPECT_TRUE(std::filesystem::exists("out/00000002.flo"));

  ASSERT_TRUE(ListInbound("missing", 1, &in, &error)) << error;
  EXPECT_TRUE(in.packets.empty());
}

TEST(Bso, TheBusyFlagKeepsOthersOutUntilItsHolderIsGone) {
  ScratchDir dir;
  bool busy = false;
  std::string error;
  {
    // The inner scope ends the holder's life, and the destructor has to remove the file checked
    // after it.
    BusyFlag flag;
    ASSERT_TRUE(flag.Acquire(".", 1, &busy, &error)) << error;
    EXPECT_EQ(ScratchDir::Slurp("00000001.bsy"), std::to_string(getpid()) + "\n");
    BusyFlag second;
    // The flag holds this process's own pid, which is alive, so it is refused even within one
    // program.
    EXPECT_FALSE(second.Acquire(".", 1, &busy, &error));
    EXPECT_TRUE(busy);
    EXPECT_EQ(error, "./00000001.bsy is held by another program");
  }
  EXPECT_FALSE(std::filesystem::exists("00000001.bsy"));
  // A mailer's flag without a pid is respected while fresh, taken when old.
  ScratchDir::Put("00000001.bsy", "");
  BusyFlag flag;
  EXPECT_FALSE(flag.Acquire(".", 1, &busy, &error));
  // Four hours is 14400 seconds, past the limit of 10800.
  struct utimbuf old = {time(nullptr) - 4 * 3600, time(nullptr) - 4 * 3600};
  ASSERT_EQ(utime("00000001.bsy", &old), 0);
  EXPECT_TRUE(flag.Acquire(".", 1, &busy, &error)) << error;
  flag.Release();
  // A flag whose pid is gone (a killed run) is taken at once.
  ScratchDir::Put("00000001.bsy", "999999999\n");
  // The file is fresh, so only the pid, a number beyond what Linux gives out, can make it stale.
  EXPECT_TRUE(flag.Acquire(".", 1, &busy, &error)) << error;
}

TEST(Bso, LeavesEachPacketUnderANewNameAndNothingAside) {
  ScratchDir dir;
  // Carries a pid that is no process, so the first LeavePacket has to clear it away; otherwise the
  // count below would be 3.
  ScratchDir::Put(".bfolio-999999999-0000abcd.tmp", "half a packet of a killed run");
  std::string a, b, error;
  ASSERT_TRUE(LeavePacket(".", "one", &a, &error)) << error;
  ASSERT_TRUE(LeavePacket(".", "two", &b, &error)) << error;
  EXPECT_NE(a, b);
  EXPECT_EQ(ScratchDir::Slurp(a), "one");
  EXPECT_EQ(ScratchDir::Slurp(b), "two");
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    EXPECT_EQ(e.path().extension(), ".pkt");
    ++files;
  }
  EXPECT_EQ(files, 2);
  EXPECT_FALSE(LeavePacket("missing", "x", &a, &error));
  // The aside file is the first thing that cannot be created, so the message names a path inside
  // the folder.
  EXPECT_EQ(error.rfind("Cannot write missing/", 0), 0u) << error;
}

}  // namespace
}  // namespace share
