/*
 * Writes small configuration files and checks the four fixed lines, the reads that follow them and
 * the message for a file that cannot be read. The open file is process-wide state, so the fixture
 * closes it after each test.
 */
#include "door/config_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "door/open_door.h"

namespace door {
namespace {

class ConfigFileTest : public ::testing::Test {
 protected:
  void TearDown() override {
    CloseConfig();
    std::remove(path_.c_str());
  }
  // The temporary stream closes at the end of the statement, so the content is on disk before the
  // file is opened. Binary mode keeps the line ends as given.
  void Write(const std::string& content) { std::ofstream(path_, std::ios::binary) << content; }
  std::string path_ = "/tmp/bf_config_test_Bfolio.Cfg";
};

TEST_F(ConfigFileTest, FourLinesThenTheProgramsOwn) {
  // A Linux editor's bare LF and a DOS editor's CR LF both end a line.
  Write("/bbs/DOOR.SYS\r\nMy BBS\nSam\r\nSysop\r\n YES , more\r\nlast");
  ConfigLines lines;
  std::string error;
  // The name differs in case from the file on disk, so this also covers the name lookup.
  ASSERT_TRUE(OpenConfigFile("/tmp/BF_CONFIG_TEST_BFOLIO.CFG", &lines, &error)) << error;
  EXPECT_EQ(lines.dropFilePath, "/bbs/DOOR.SYS");
  EXPECT_EQ(lines.boardName, "My BBS");
  EXPECT_EQ(lines.sysopFirstName, "Sam");
  EXPECT_EQ(lines.sysopLastName, "Sysop");
  // Items drop the blanks around the comma; after the second one, reading goes on at the next
  // line.
  EXPECT_EQ(NextConfigItem(), "YES");
  EXPECT_EQ(NextConfigItem(), "more");
  EXPECT_EQ(NextConfigLine(), "last");
  EXPECT_EQ(NextConfigLine(), "");
}

TEST_F(ConfigFileTest, ShortAndMissingFiles) {
  Write("/bbs/PCBOARD.SYS\n");
  ConfigLines lines;
  std::string error;
  ASSERT_TRUE(OpenConfigFile(path_, &lines, &error));
  EXPECT_EQ(lines.boardName, "");
  EXPECT_EQ(NextConfigLine(), "");
  EXPECT_FALSE(OpenConfigFile("/tmp/bf_no_such.cfg", &lines, &error));
  EXPECT_EQ(error, "Configuration file ( /tmp/bf_no_such.cfg ) not found!");
}

}  // namespace
}  // namespace door
