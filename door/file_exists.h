// Whether a file of a DOS name exists, the way DOS's find-first answers:
// wildcards in the last component, and a missing directory counted as found.
#ifndef BOARDFOLIO_DOOR_FILE_EXISTS_H_
#define BOARDFOLIO_DOOR_FILE_EXISTS_H_

#include <string_view>

namespace door {

// -1 when a directory entry of that DOS name exists (files and
// directories), 0 when none does; -1 also for a name in a missing directory.
// The last component may hold the wildcards * and ?.
int FileExists(std::string_view name);
// FileExists as a truth: true for -1.
bool FileFound(std::string_view name);

}  // namespace door

#endif  // BOARDFOLIO_DOOR_FILE_EXISTS_H_
