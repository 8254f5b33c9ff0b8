// Where the program of an "X.EXE" or "X.COM" batch line lives.
#ifndef BOARDFOLIO_BATRUN_PROGRAM_FINDER_H_
#define BOARDFOLIO_BATRUN_PROGRAM_FINDER_H_

#include <string>
#include <string_view>

namespace batrun {

// In order: an executable in the current (door) directory whose name is the
// DOS name ignoring case; "x" (the name lower-cased, without extension) in
// `besideDir`, the directory of batrun itself; "x" on PATH. "" when none.
std::string FindProgram(std::string_view dosName, const std::string& besideDir);
// The directory holding the running executable, with a trailing '/'.
std::string OwnDirectory();
// True for a regular file the caller may execute.
bool IsExecutable(const std::string& path);
// True when the DOS name exists in the current directory (any entry).
bool DosNameExists(std::string_view dosName);

}  // namespace batrun

#endif  // BOARDFOLIO_BATRUN_PROGRAM_FINDER_H_
