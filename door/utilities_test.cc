/*
 * Covers DOS-style name lookup, text trimming and cutting, and the door's minute arithmetic. The
 * name tests work on real files in a fresh temporary directory that is removed after each test.
 * The arithmetic is checked from fixed tables first, then once more against a running clock that
 * passes midnight.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <thread>

#include "door/door_clock.h"
#include "door/door_state.h"
#include "door/dos_name.h"
#include "door/file_exists.h"
#include "door/text.h"

namespace door {
namespace {

class FileNameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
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
  // 0 means the directory is there but holds no match. A missing directory gives -1, just as a
  // found file does, so "/missing/x.dat" expects -1.
  const std::pair<std::string, int> cases[] = {
      {dir_ + "/LIST.DAT", -1},    {dir_ + "/sub", -1},
      {dir_ + "/none.dat", 0},     {dir_ + "/missing/x.dat", -1},
      {dir_ + "/L*.DAT", -1},      {dir_ + "/Q*.DAT", 0},
      {dir_ + "/missing/*.*", -1}, {"", 0},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(FileExists(name), expected) << name;
}

TEST(UtilitiesTest, TrimAndDeleteText) {
  EXPECT_EQ(TrimText("  a b  "), "a b");
  EXPECT_EQ(TrimText("   "), "");
  // Positions count from 1 and the last is included: 2 to 3 takes "BC" out of "ABCDEF". A first of
  // 0 acts as 1, a last past the end stops at the end, and a first past the end removes nothing.
  struct {
    const char* text;
    int first, last;
    const char* result;
  } cases[] = {
      {"ABCDEF", 2, 3, "ADEF"},  {"ABCDEF", 1, 6, ""},        {"ABCDEF", 0, 2, "CDEF"},
      {"ABCDEF", 5, 99, "ABCD"}, {"ABCDEF", 9, 12, "ABCDEF"}, {"", 1, 1, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DeleteText(c.text, c.first, c.last), c.result) << c.first << "," << c.last;
  }
}

TEST(UtilitiesTest, MinutesLeftCountsOnAcrossMidnight) {
  // doorMinute counts from the midnight before the door started.
  const struct {
    long doorMinute;
    int logoff;
    int left;
  } cases[] = {
      {1430, 1450, 20},  // 23:50, log-off ten past midnight
      {1440, 1450, 10},  // midnight
      {1450, 1450, 0},   // 00:10
      {5, 10, 5},        // 00:05
      {5, 4, 0},         // run out: no day of minutes back
      {1500, 1450, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MinutesLeftAt(c.doorMinute, c.logoff), c.left) << c.doorMinute << " " << c.logoff;
  }
}

// Runs only under faketime (its ctest entry starts the clock at 23:59:50
// and runs it ten times fast), so midnight passes within the test.
TEST(MinutesLeftClock, TimeLeftNeverJumpsAtMidnight) {
  if (std::getenv("FAKETIME") == nullptr) GTEST_SKIP() << "needs faketime";
  int start = StartDoorClock();
  ASSERT_EQ(start, 1439);
  // The log-off is minute 1441, so 2 minutes are left at 1439 and 1 once midnight makes it 1440.
  Door().LogoffMinute = start + 2;
  EXPECT_EQ(MinutesLeft(), 2);
  for (;;) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    if (local.tm_hour == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(MinutesLeft(), 1);
  // Log-off 1439 less door minute 1440 is -1, which MinutesLeftAt raises to 0.
  Door().LogoffMinute = start;  // ran out at 23:59
  EXPECT_EQ(MinutesLeft(), 0);
}

}  // namespace
}  // namespace door
