/*
 * Checks LastAnsweredText against a fixed time and time zone, from a table of probe results, then
 * that ParseIsoTime refuses near misses. The zone is set first because the days are local ones.
 */
#include "common/last_answered.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace bbs {
namespace {

TEST(LastAnswered, CountsCalendarDaysAndTellsWhyANeverAnsweringBoardFailed) {
  ::setenv("TZ", "America/Chicago", 1);  // a day starts at 06:00 UTC here
  ::tzset();
  std::time_t now = 0;
  // This is 11:00 local time on the 23rd. The first case is only 2 days and 23 hours earlier, yet
  // the calendar gives 3 days.
  ASSERT_TRUE(ParseIsoTime("2026-12-23T17:00:00Z", &now));
  const struct {
    ProbeResult probe;
    const char* text;
  } cases[] = {
      {{"2026-12-20T18:00:00Z", "", "", 4, 4}, "2026-12-20 (3 days ago)"},
      {{"2026-12-23T05:59:00Z", "", "", 1, 1}, "2026-12-22 (1 day ago)"},  // local evening before
      {{"2026-12-23T06:00:00Z", "2026-12-23T07:00:00Z", "timed out", 2, 1}, "2026-12-23 (today)"},
      {{"", "2026-12-23T12:00:00Z", "connection refused", 3, 0},
       "never (connection refused, 2026-12-23)"},
      {{"", "", "", 0, 0}, "never (no answer)"},
  };
  for (const auto& c : cases) EXPECT_EQ(LastAnsweredText(c.probe, now), c.text);
  std::time_t ignored;
  for (const char* bad : {"2026-12-23", "2026-12-23T17:00:00", "2026-12-23T17:00:00Z!", ""})
    EXPECT_FALSE(ParseIsoTime(bad, &ignored)) << bad;
  ::unsetenv("TZ");
  ::tzset();
}

}  // namespace
}  // namespace bbs
