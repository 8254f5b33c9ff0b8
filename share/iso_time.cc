/*
 * Converts between time_t and the text forms of dates. The parsers walk the text with a shared
 * position that Digits, Char and Offset move forward, fill a std::tm, and end in MakeUtc, which
 * checks the ranges and takes off the offset. IsoTime and TzUtc go the other way.
 */
#include "share/iso_time.h"

#include <cstdio>
#include <cstring>

namespace share {
namespace {

// `count` digits at *at; false when they are not all there.
bool Digits(std::string_view text, std::size_t* at, int count, int* out) {
  // The position moves only when all the digits were there, but *out may be changed by a failed
  // call.
  if (*at + count > text.size()) return false;
  *out = 0;
  for (int i = 0; i < count; ++i) {
    const char c = text[*at + i];
    if (c < '0' || c > '9') return false;
    *out = *out * 10 + (c - '0');
  }
  *at += count;
  return true;
}

bool Char(std::string_view text, std::size_t* at, const char* any) {
  // strchr also finds the '\0' that ends `any`, so a zero byte in the text has to be turned away
  // separately.
  if (*at >= text.size() || !std::strchr(any, text[*at]) || text[*at] == '\0') return false;
  ++*at;
  return true;
}

bool MakeUtc(std::tm* tm, long offsetSeconds, std::time_t* when) {
  // A month of "00" arrives here as -1. Second 60 is let through for leap seconds. The offset is
  // then subtracted: 11:00 at +01:00 is 10:00 UTC.
  if (tm->tm_mon < 0 || tm->tm_mon > 11 || tm->tm_mday < 1 || tm->tm_mday > 31 ||
      tm->tm_hour > 23 || tm->tm_min > 59 || tm->tm_sec > 60)
    return false;
  *when = timegm(tm) - offsetSeconds;
  return true;
}

// "+01:00", "-0500", "Z" or nothing (UTC).
bool Offset(std::string_view text, std::size_t* at, long* seconds) {
  *seconds = 0;
  // Nothing may follow the "Z", nor the minutes further down.
  if (*at == text.size() || Char(text, at, "Z")) return *at == text.size();
  const bool minus = text[*at] == '-';
  if (!Char(text, at, "+-")) return false;
  int h = 0, m = 0;
  if (!Digits(text, at, 2, &h)) return false;
  // The result is ignored because the colon is optional: "+01:00" and "+0100" both give 3600.
  Char(text, at, ":");
  if (!Digits(text, at, 2, &m) || *at != text.size()) return false;
  *seconds = (minus ? -1 : 1) * (h * 3600L + m * 60L);
  return true;
}

}  // namespace

std::string IsoTime(std::time_t when) {
  std::tm utc;
  gmtime_r(&when, &utc);
  std::string text = "0000-00-00T00:00:00Z";
  // Fills the digits from the right, so short values keep their leading zeros: 7 in two places
  // gives "07".
  const auto put = [&text](std::size_t at, int count, int value) {
    for (int i = count - 1; i >= 0; --i, value /= 10)
      text[at + i] = static_cast<char>('0' + value % 10);
  };
  if (utc.tm_year + 1900 < 1000 || utc.tm_year + 1900 > 9999) {  // as %Y writes them
    char wide[48];
    std::snprintf(wide, sizeof wide, "%d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return wide;
  }
  put(0, 4, utc.tm_year + 1900);
  put(5, 2, utc.tm_mon + 1);
  put(8, 2, utc.tm_mday);
  put(11, 2, utc.tm_hour);
  put(14, 2, utc.tm_min);
  put(17, 2, utc.tm_sec);
  return text;
}

bool ParseIso(std::string_view text, std::time_t* when) {
  std::tm tm{};
  std::size_t at = 0;
  int year = 0, month = 0;
  if (!Digits(text, &at, 4, &year) || !Char(text, &at, "-") || !Digits(text, &at, 2, &month) ||
      !Char(text, &at, "-") || !Digits(text, &at, 2, &tm.tm_mday) || !Char(text, &at, "T ") ||
      !Digits(text, &at, 2, &tm.tm_hour) || !Char(text, &at, ":") ||
      !Digits(text, &at, 2, &tm.tm_min) || !Char(text, &at, ":") ||
      !Digits(text, &at, 2, &tm.tm_sec))
    return false;
  // Fractions are skipped, not rounded: 10:00:00.9 is read as 10:00:00.
  if (Char(text, &at, "."))
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  long offset = 0;
  if (!Offset(text, &at, &offset)) return false;
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  return MakeUtc(&tm, offset, when);
}

bool ParseMessageDate(std::string_view date, std::string_view tzutc, std::time_t* when) {
  static constexpr const char* kMonths = "JanFebMarAprMayJunJulAugSepOctNovDec";
  std::tm tm{};
  std::size_t at = 0;
  int year = 0;
  // The columns are fixed: day at 0, month at 3, year at 7, time at 11, which makes 19 characters.
  if (date.size() < 19 || !Digits(date, &at, 2, &tm.tm_mday)) return false;
  const std::string_view month = date.substr(3, 3);
  const char* found = std::strstr(kMonths, std::string(month).c_str());
  // A match has to start on a multiple of 3, or "anF" would pass as a month. "Dec" is found at 33
  // and gives 11.
  if (!found || (found - kMonths) % 3 != 0) return false;
  tm.tm_mon = static_cast<int>((found - kMonths) / 3);
  at = 7;
  if (!Digits(date, &at, 2, &year)) return false;
  at = 11;
  if (!Digits(date, &at, 2, &tm.tm_hour) || !Char(date, &at, ":") ||
      !Digits(date, &at, 2, &tm.tm_min) || !Char(date, &at, ":") ||
      !Digits(date, &at, 2, &tm.tm_sec))
    return false;
  // tm_year counts from 1900: 26 becomes 126 (2026), while 80 to 99 stay in the 1900s.
  tm.tm_year = year < 80 ? year + 100 : year;
  long offset = 0;
  std::size_t z = 0;
  if (!tzutc.empty() && !Offset(tzutc, &z, &offset)) {
    // TZUTC writes "0100" without its sign: read it as "+0100".
    const std::string signed_ = "+" + std::string(tzutc);
    z = 0;
    if (!Offset(signed_, &z, &offset)) return false;
  }
  return MakeUtc(&tm, offset, when);
}

std::string TzUtc(std::time_t when) {
  std::tm local;
  localtime_r(&when, &local);
  // Worked in minutes, with the sign taken off before dividing: -18000 seconds is -300 minutes and
  // gives "-0500"; 19800 gives "0530".
  long off = local.tm_gmtoff / 60;
  char text[48];
  std::snprintf(text, sizeof text, "%s%02ld%02ld", off < 0 ? "-" : "", (off < 0 ? -off : off) / 60,
                (off < 0 ? -off : off) % 60);
  return text;
}

}  // namespace share
