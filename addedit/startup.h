// listedit's start-up: the door opened, End.Dat written, the advertisement
// switch read, the name alias applied, and the dispatch on Active.dat's
// mode word.
#ifndef BOARDFOLIO_ADDEDIT_STARTUP_H_
#define BOARDFOLIO_ADDEDIT_STARTUP_H_

#include <string>

namespace addedit {

enum class Mode { kAdd, kEdit, kReturn, kUpload };
// ADD, EDIT and RETURN by name; every other word resumes an upload.
Mode ModeOf(const std::string& modeWord);

// Opens the door and runs the steps (addedit/flow.h) from the one the mode
// word names; the run ends through the kit's exits.
void RunListEdit(int argc, char** argv);

}  // namespace addedit

#endif  // BOARDFOLIO_ADDEDIT_STARTUP_H_
