// Times as the shared directory carries them: ISO 8601 in UTC
// ("2026-12-24T10:00:00Z", the form kept in LIST.STA), read from the forms
// other systems write (fractions of a second, a "+01:00" offset) and from
// an FTN message's date with its TZUTC kludge (FTS-4008).
#ifndef BOARDFOLIO_SHARE_ISO_TIME_H_
#define BOARDFOLIO_SHARE_ISO_TIME_H_

#include <ctime>
#include <string>
#include <string_view>

namespace share {

std::string IsoTime(std::time_t when);
// "2026-12-24T10:00:00Z", "2026-12-24T10:00:00.123Z", "2026-12-24T11:00:00+01:00",
// "2026-12-24 10:00:00"; false for anything else.
bool ParseIso(std::string_view text, std::time_t* when);
// "24 Dec 26  10:00:00" at UTC offset `tzutc` ("0100", "-0500", "" for UTC).
bool ParseMessageDate(std::string_view date, std::string_view tzutc, std::time_t* when);
// This machine's offset from UTC at `when`, as TZUTC writes it.
std::string TzUtc(std::time_t when);

}  // namespace share

#endif  // BOARDFOLIO_SHARE_ISO_TIME_H_
