// Calendar days by local midnight: a day-light saving change shifts no
// count.
#include "common/last_answered.h"

#include <cstdio>

namespace bbs {
namespace {

// The local calendar day of a time, as a day count.
long LocalDay(std::time_t t) {
  std::tm local{};
  ::localtime_r(&t, &local);
  // The local date is read again as UTC, where a day is always 86,400 seconds, so a local day of
  // 23 or 25 hours still counts as one.
  std::tm noon{};
  noon.tm_year = local.tm_year;
  noon.tm_mon = local.tm_mon;
  noon.tm_mday = local.tm_mday;
  noon.tm_hour = 12;
  return static_cast<long>(::timegm(&noon) / 86400);
}

std::string LocalDate(std::time_t t) {
  std::tm local{};
  ::localtime_r(&t, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

}  // namespace

bool ParseIsoTime(const std::string& iso, std::time_t* time) {
  std::tm t{};
  char zone = 0;
  int used = 0;
  // %n is not counted among the seven items; comparing it with the size refuses text after the Z.
  if (std::sscanf(iso.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%n", &t.tm_year, &t.tm_mon, &t.tm_mday,
                  &t.tm_hour, &t.tm_min, &t.tm_sec, &zone, &used) != 7 ||
      zone != 'Z' || used != static_cast<int>(iso.size()))
    return false;
  // std::tm counts years from 1900 and months from 0.
  t.tm_year -= 1900;
  t.tm_mon -= 1;
  *time = ::timegm(&t);
  return true;
}

std::string LastAnsweredText(const ProbeResult& probe, std::time_t now) {
  std::time_t at = 0;
  if (ParseIsoTime(probe.lastAnswered, &at)) {
    // Dates count, not hours: 23:50 to 00:10 is "1 day ago". A time later than now reads "today".
    const long days = LocalDay(now) - LocalDay(at);
    const std::string ago = days <= 0   ? "today"
                            : days == 1 ? "1 day ago"
                                        : std::to_string(days) + " days ago";
    return LocalDate(at) + " (" + ago + ")";
  }
  std::string why = probe.failureReason.empty() ? "no answer" : probe.failureReason;
  // The date is added only when lastFailure parses.
  if (ParseIsoTime(probe.lastFailure, &at)) why += ", " + LocalDate(at);
  return "never (" + why + ")";
}

}  // namespace bbs
