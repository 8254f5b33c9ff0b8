/*
 * Compares whole log lines for a fixed time, then appends to a log in a scratch directory and
 * makes it unwritable. The line test changes TZ and BFOLIO_NODE for the whole process, so it puts
 * TZ back and leaves BFOLIO_NODE unset.
 */
#include "common/change_log.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "common/scratch_dir_for_test.h"

namespace bbs {
namespace {

TEST(ChangeLogTest, LineHasTimeNodeCallerWhatAndBoard) {
  const char* oldTz = std::getenv("TZ");
  // Copied because setenv may overwrite what getenv pointed to; afterwards oldTz only tells
  // whether TZ was set.
  const std::string savedTz = oldTz ? oldTz : "";
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  ::unsetenv("BFOLIO_NODE");
  const std::time_t when = 1798096502;  // 2026-12-24 07:15:02 UTC
  // The blanks after the board's name are trimmed, and the node is "1" because BFOLIO_NODE is
  // unset.
  EXPECT_EQ(LogLine({Change::kAdd, "JOHN SMITH", 4, "Starbase BBS   "}, when),
            "2026-12-24 07:15:02\t1\tJOHN SMITH\tadd\t#4 Starbase BBS\n");
  ::setenv("BFOLIO_NODE", "3", 1);
  // The tab and the escape character each become one blank, so the line still has five fields.
  EXPECT_EQ(LogLine({Change::kDelete, "Tab\tMan", 2, "Bad\x1b[2JName"}, when),
            "2026-12-24 07:15:02\t3\tTab Man\tdelete\t#2 Bad [2JName\n");
  // The entry's own node wins over BFOLIO_NODE, which is still 3 here.
  EXPECT_EQ(LogLine({Change::kImport, "SYSOP", 0, "3 boards from syncterm.lst", kAdminNode}, when),
            "2026-12-24 07:15:02\tadmin\tSYSOP\timport\t3 boards from syncterm.lst\n");
  ::unsetenv("BFOLIO_NODE");
  if (oldTz)
    ::setenv("TZ", savedTz.c_str(), 1);
  else
    ::unsetenv("TZ");
  ::tzset();
}

TEST(ChangeLogTest, AppendsAndALogThatCannotBeWrittenOnlySaysSo) {
  ScratchDir dir;
  std::string error;
  ASSERT_TRUE(AppendLog({Change::kAdd, "A", 1, "One"}, &error)) << error;
  ASSERT_TRUE(AppendLog({Change::kEdit, "B", 1, "One"}, &error)) << error;
  const std::string log = ScratchDir::Slurp("BFOLIO.LOG");
  EXPECT_NE(log.find("\tA\tadd\t#1 One\n"), std::string::npos);
  EXPECT_NE(log.find("\tB\tedit\t#1 One\n"), std::string::npos);
  EXPECT_LT(log.find("\tadd\t"), log.find("\tedit\t"));

  ::unlink("BFOLIO.LOG");
  // The file is removed first, since mkdir fails on a name already in use.
  ASSERT_EQ(::mkdir("BFOLIO.LOG", 0755), 0);  // cannot be opened as a file
  EXPECT_FALSE(AppendLog({Change::kAdd, "A", 1, "One"}, &error));
  EXPECT_NE(error.find("BFOLIO.LOG"), std::string::npos) << error;
  Log({Change::kAdd, "A", 1, "One"});  // and no more than that
}

}  // namespace
}  // namespace bbs
