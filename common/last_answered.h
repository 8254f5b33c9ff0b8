// How a board's probe results read on the record screen and in bfolio-admin
// show, after "Last Answered : ":
//   2026-12-20 (3 days ago)                   it answered, last on that day
//   2026-12-23 (today)
//   never (connection refused, 2026-12-24)    it has never answered
// Days are calendar days in local time between the last answer and `now`.
#ifndef BOARDFOLIO_COMMON_LAST_ANSWERED_H_
#define BOARDFOLIO_COMMON_LAST_ANSWERED_H_

#include <ctime>
#include <string>

#include "common/board_state.h"

namespace bbs {

std::string LastAnsweredText(const ProbeResult& probe, std::time_t now);

// An ISO 8601 UTC time as the state file keeps it ("2026-12-24T10:00:00Z")
// to a time_t; false when it is not one.
bool ParseIsoTime(const std::string& iso, std::time_t* time);

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_LAST_ANSWERED_H_
