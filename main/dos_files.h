// File operations of the main program on DOS names, each answering the
// kind of failure the failure policy acts on (Failure::kNone when done)
// with a message naming the file.
#ifndef BOARDFOLIO_MAIN_DOS_FILES_H_
#define BOARDFOLIO_MAIN_DOS_FILES_H_

#include <string>
#include <string_view>

#include "main/failure_policy.h"

namespace bfmain {

// A directory entry of that name, a dangling symbolic link included (no
// wildcards: see door::FileFound for the find-first form).
bool DosFileExists(std::string_view name);
// Removes the file if there is one; a missing file is no failure.
Failure RemoveIfExists(std::string_view name, std::string* error);
// Renames, refusing when the target exists (also when both names are one
// file): kFileNotFound, kRenameTargetExists or kOther.
Failure RenameNoReplace(std::string_view from, std::string_view to, std::string* error);
// Renames over an existing target in one step.
Failure RenameReplacing(std::string_view from, std::string_view to, std::string* error);
// Makes `to` a second name of `from` (a copy where links are not possible).
Failure LinkOrCopy(std::string_view from, std::string_view to, std::string* error);

}  // namespace bfmain

#endif  // BOARDFOLIO_MAIN_DOS_FILES_H_
