/*
 * Checks how a program learns its node from the environment and where its hand-off files then go.
 * Tests set or clear a variable through an EnvVar guard, call the function and compare the result
 * and, on refusal, the message text. The tests that touch the disk make a ScratchDir first,
 * because the node directory is a relative path.
 */
#include "door/node_env.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>

#include "common/scratch_dir_for_test.h"
#include "door/dos_name.h"

namespace door {
namespace {

namespace fs = std::filesystem;

// Sets (or, with nullopt, clears) a variable for one test and restores it.
class EnvVar {
 public:
  // The old value is copied into a string before setenv or unsetenv runs, since the pointer from
  // getenv may not survive the change.
  EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  // Unset and empty differ here: without BFOLIO_NODE there is no node, but an empty one is
  // refused. A variable that was absent must therefore be removed again, not set to "".
  ~EnvVar() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(NodeEnvTest, NodeNumberFromTheEnvironment) {
  const std::string range = " ) is not a node number from 1 to 999!";
  struct Case {
    std::optional<std::string> value;
    int node;  // -1: refused
  } cases[] = {
      {std::nullopt, 0}, {"1", 1},    {"999", 999}, {"007", 7}, {"", -1},   {"0", -1},
      {"1000", -1},      {"abc", -1}, {"3a", -1},   {" 3", -1}, {"-2", -1}, {"0000000001", -1},
  };
  for (const Case& c : cases) {
    EnvVar env(kNodeVariable, c.value);
    // No row expects this value, so a call that succeeds without writing the number fails the
    // comparison.
    int node = -5;
    std::string error;
    bool ok = ReadNodeNumber(&node, &error);
    if (c.node >= 0) {
      EXPECT_TRUE(ok) << *c.value;
      EXPECT_EQ(node, c.node);
    } else {
      EXPECT_FALSE(ok) << *c.value;
      EXPECT_EQ(error, "BFOLIO_NODE ( " + *c.value + range);
    }
  }
}

// Only a directory is put in front: END.DAT keeps its capitals as nodes/3/END.DAT. The
// sub/Temp.bat row shows that the whole name is matched, not its last part.
TEST(NodeEnvTest, HandOffNamesGoToTheNodeOthersStayShared) {
  struct Case {
    const char* name;
    const char* onNode3;
  } cases[] = {
      {"Active.dat", "nodes/3/Active.dat"},
      {"END.DAT", "nodes/3/END.DAT"},
      {"Temp.Bat", "nodes/3/Temp.Bat"},
      {"temp.dat", "nodes/3/temp.dat"},
      {"Temp1.bat", "nodes/3/Temp1.bat"},
      {"List.Txt", "nodes/3/List.Txt"},
      {"DList.txt", "nodes/3/DList.txt"},
      {"HW40.BSV", "nodes/3/HW40.BSV"},
      {"List.dat", "List.dat"},
      {"LIST.BAK", "LIST.BAK"},
      {"AD_12", "AD_12"},
      {"BFOLIO.CFG", "BFOLIO.CFG"},
      {"BFOLIO.BAT", "BFOLIO.BAT"},
      {"Zu_modem.bat", "Zu_modem.bat"},
      {"sub/Temp.bat", "sub/Temp.bat"},
  };
  for (const Case& c : cases) {
    {
      EnvVar env(kNodeVariable, "3");
      EXPECT_EQ(NodePath(c.name), c.onNode3);
    }
    EnvVar none(kNodeVariable, std::nullopt);
    EXPECT_EQ(NodePath(c.name), c.name);  // a single node: as it always was
  }
}

TEST(NodeEnvTest, PrepareNodeMakesTheDirectoryAndResolveNameFindsItsFiles) {
  bbs::ScratchDir dir;
  // PrepareNode itself rewrites this variable from 04 to 4; the guard still restores what was
  // there before the test.
  EnvVar env(kNodeVariable, "04");
  std::string error;
  ASSERT_TRUE(PrepareNode(&error)) << error;
  EXPECT_STREQ(std::getenv(kNodeVariable), "4");  // the scripts see the plain number
  ASSERT_TRUE(fs::is_directory("nodes/4"));
  ASSERT_TRUE(PrepareNode(&error)) << error;  // a second start finds it there
  bbs::ScratchDir::Put("nodes/4/ACTIVE.DAT", "ADD\r\n");
  bbs::ScratchDir::Put("Active.dat", "EDIT\r\n");  // a single node's file is not this node's
  EXPECT_EQ(ResolveName("Active.dat"), "nodes/4/ACTIVE.DAT");
  // No End.Dat exists yet, so the name comes back as asked, whereas Active.dat was matched to the
  // ACTIVE.DAT on disk.
  EXPECT_EQ(ResolveName("End.Dat"), "nodes/4/End.Dat");
  EXPECT_EQ(ResolveName("List.dat"), "List.dat");
}

TEST(NodeEnvTest, PrepareNodeRefusesABadNumberAndAFileInTheWay) {
  bbs::ScratchDir dir;
  std::string error;
  {
    EnvVar env(kNodeVariable, "x1");
    EXPECT_FALSE(PrepareNode(&error));
    EXPECT_EQ(error, "BFOLIO_NODE ( x1 ) is not a node number from 1 to 999!");
    EXPECT_FALSE(fs::exists("nodes"));
  }
  EnvVar env(kNodeVariable, "2");
  // A plain file takes the parent's name, so creation already fails at nodes and the message names
  // that, not nodes/2.
  bbs::ScratchDir::Put("nodes", "not a directory");
  EXPECT_FALSE(PrepareNode(&error));
  EXPECT_EQ(error, "Cannot create the node directory nodes: Not a directory");
}

TEST(NodeEnvTest, DropFileOverride) {
  // Starts as "x" so that the unset case proves the path is cleared and not just left alone.
  std::string path = "x", error;
  {
    EnvVar env(kDropFileVariable, std::nullopt);
    ASSERT_TRUE(DropFileOverride(&path, &error));
    EXPECT_EQ(path, "");
  }
  {
    EnvVar env(kDropFileVariable, "/sbbs/node3/DOOR.SYS");
    ASSERT_TRUE(DropFileOverride(&path, &error));
    EXPECT_EQ(path, "/sbbs/node3/DOOR.SYS");
  }
  EnvVar env(kDropFileVariable, "");
  EXPECT_FALSE(DropFileOverride(&path, &error));
  EXPECT_EQ(error, "BFOLIO_DROPFILE is set but names no drop file!");
}

}  // namespace
}  // namespace door
