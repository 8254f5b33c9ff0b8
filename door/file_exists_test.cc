/*
 * Checks name resolution and the find-first answers against real files. Each test gets its own
 * temporary directory holding List.dat and the folder Sub, and the directory is removed
 * afterwards.
 */
#include "door/file_exists.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "door/dos_name.h"

namespace door {
namespace {

class FileNameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the name it chose over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/bf_names_XXXXXX";
    dir_ = mkdtemp(pattern);
    std::ofstream(dir_ + "/List.dat") << "x";
    mkdir((dir_ + "/Sub").c_str(), 0755);
  }
  void TearDown() override { std::system(("rm -rf " + dir_).c_str()); }
  std::string dir_;
};

TEST_F(FileNameTest, ResolvesDosNamesIgnoringCase) {
  EXPECT_EQ(ResolveName(dir_ + "/LIST.DAT"), dir_ + "/List.dat");
  EXPECT_EQ(ResolveName(dir_ + "/list.Dat"), dir_ + "/List.dat");
  EXPECT_EQ(ResolveName(dir_ + "/End.Dat"), dir_ + "/End.Dat");            // a new file as spelled
  EXPECT_EQ(ResolveName(dir_ + "/SUB/LIST.DAT"), dir_ + "/SUB/LIST.DAT");  // last part only
}

TEST_F(FileNameTest, FileExistsFollowsFindFirst) {
  // The expected values are FileExists's own -1 and 0, not truth values. The two "missing" rows
  // give -1 because their directory is absent, while none.dat gives 0 in a directory that is
  // there.
  const std::pair<std::string, int> cases[] = {
      {dir_ + "/LIST.DAT", -1},    {dir_ + "/sub", -1},
      {dir_ + "/none.dat", 0},     {dir_ + "/missing/x.dat", -1},
      {dir_ + "/L*.DAT", -1},      {dir_ + "/Q*.DAT", 0},
      {dir_ + "/missing/*.*", -1}, {"", 0},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(FileExists(name), expected) << name;
}

}  // namespace
}  // namespace door
