// The advertisement screen upload: the offer, the protocol menu and the
// hand-off to the sysop's upload batch file, the resume after the transfer,
// the local upload through the sysop's shell, and the check that installs
// the file as the board's AD_n.
#ifndef BOARDFOLIO_ADDEDIT_ADVERT_UPLOAD_H_
#define BOARDFOLIO_ADDEDIT_ADVERT_UPLOAD_H_

#include <string>

#include "addedit/edit_run.h"
#include "addedit/flow.h"

namespace addedit {

// Entered from the add dialogue and the edit menu's U. Ends the run itself
// on the hand-off and on an empty file name while editing.
Next AdvertOffer(EditRun& run);

// Start-up with a mode word other than ADD, EDIT and RETURN.
[[noreturn]] void UploadResume(EditRun& run);

// Renames the upload file to the board's advertisement file and stores the
// record with HasAdvert 1, or reports the failure.
Next UploadCheck(EditRun& run, const std::string& uploadName);

// True when `name` passes the file-name check and names a regular file.
bool UploadFileReady(const EditRun& run, const std::string& name, std::string* error);

}  // namespace addedit

#endif  // BOARDFOLIO_ADDEDIT_ADVERT_UPLOAD_H_
