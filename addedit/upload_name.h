// The advertisement upload's file name: the caller types it and the program
// renames that file, so only a plain DOS name that is none of the door's
// own files is taken.
#ifndef BOARDFOLIO_ADDEDIT_UPLOAD_NAME_H_
#define BOARDFOLIO_ADDEDIT_UPLOAD_NAME_H_

#include <string>
#include <string_view>

namespace addedit {

// The names a run must never hand over: the configuration file and the
// drop file it uses (paths allowed; their last component counts).
struct DoorFiles {
  std::string configName;
  std::string dropFilePath;
};

// True for a name of up to eight letters, digits, '-' or '_', optionally a
// '.' and one to three more, that names none of the door's own files
// (compared ignoring case). Otherwise false with the line to show in *error.
bool CheckUploadName(std::string_view name, const DoorFiles& files, std::string* error);

}  // namespace addedit

#endif  // BOARDFOLIO_ADDEDIT_UPLOAD_NAME_H_
