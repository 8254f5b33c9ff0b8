// File operations of the main program on DOS names, each reporting its
// failure as a Fault the failure policy can act on.
#ifndef BOARDFOLIO_MAIN_DOS_FILES_H_
#define BOARDFOLIO_MAIN_DOS_FILES_H_

#include <string_view>

#include "main/failure_policy.h"

namespace bfmain {

// A directory entry of that name, a dangling symbolic link included (no
// wildcards: see door::FileFound for the find-first form).
bool DosFileExists(std::string_view name);
// Removes the file if there is one; a missing file is no failure.
bool RemoveIfExists(std::string_view name, Fault* fault);
// Renames, refusing when the target exists (also when both names are one
// file): kFileNotFound, kRenameTargetExists or kOther.
bool RenameNoReplace(std::string_view from, std::string_view to, Fault* fault);
// Renames over an existing target in one step.
bool RenameReplacing(std::string_view from, std::string_view to, Fault* fault);
// Makes `to` a second name of `from` (a copy where links are not possible).
bool LinkOrCopy(std::string_view from, std::string_view to, Fault* fault);

}  // namespace bfmain

#endif  // BOARDFOLIO_MAIN_DOS_FILES_H_
