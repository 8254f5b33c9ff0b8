// Text that callers typed is shown as typed: no colour codes or macros are
// read in it, and its control characters (1-31 and 127) never reach a
// terminal as controls; each shows as kControlPlaceholder instead. A NUL
// byte, what a record holds where nothing was ever typed, shows as a blank.
#ifndef BOARDFOLIO_DOOR_VERBATIM_H_
#define BOARDFOLIO_DOOR_VERBATIM_H_

#include <string>
#include <string_view>

namespace door {

inline constexpr char kControlPlaceholder = '?';

std::string VerbatimShown(std::string_view typed);
// The same appended to *shown.
void AppendVerbatimShown(std::string_view typed, std::string* shown);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_VERBATIM_H_
