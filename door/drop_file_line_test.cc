/*
 * Writes short drop files into a temporary directory and checks the line name that each one gives.
 */
#include "door/drop_file_line.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace door {
namespace {

// The line the scripts are told is the one the door opens.
TEST(DropFileLineTest, NamesTheLineTheDoorOpens) {
  char dir[] = "/tmp/droplineXXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string doorSys = std::string(dir) + "/DOOR.SYS";
  const std::string door32 = std::string(dir) + "/DOOR32.SYS";
  setenv("DOOR_COM2", "/dev/ttyUSB1", 1);
  // If DOOR_COM1 were set, ParseDropFile would turn the two local cases into remote calls and
  // clear the handle behind "socket:7".
  unsetenv("DOOR_COM1");
  struct Case {
    std::string path, content, line;
  } cases[] = {
      {doorSys, "COM2:\r\n38400\r\n", "/dev/ttyUSB1"},
      {doorSys, "COM3:\r\n38400\r\n", "/dev/ttyS2"},
      {doorSys, "COM0:\r\n38400\r\n", "local"},
      {door32, "2\r\n7\r\n38400\r\n", "socket:7"},
      {door32, "0\r\n0\r\n0\r\n", "local"},
  };
  for (const Case& c : cases) {
    std::ofstream(c.path, std::ios::binary) << c.content;
    std::string name, error;
    EXPECT_TRUE(DropFileLineName(c.path, &name, &error)) << error;
    EXPECT_EQ(name, c.line) << c.content;
    unlink(c.path.c_str());
  }
  // The loop unlinked each file after its case, so DOOR.SYS is gone here and the read must fail
  // with its message.
  std::string name, error;
  EXPECT_FALSE(DropFileLineName(doorSys, &name, &error));
  EXPECT_EQ(error, "Could not find ( " + doorSys + " )!");
  unsetenv("DOOR_COM2");
  rmdir(dir);
}

}  // namespace
}  // namespace door
