// The advertisement screen upload: the offer, the protocol menu and the
// hand-off to the sysop's upload batch file, the resume after the transfer,
// the local upload through the sysop's shell, and the check that installs
// the file as the board's AD_n.
#ifndef BOARDFOLIO_ADDEDIT_ADVERT_UPLOAD_H_
#define BOARDFOLIO_ADDEDIT_ADVERT_UPLOAD_H_

#include <string>

#include "addedit/edit_run.h"
#include "addedit/flow.h"
#include "common/screen_writer.h"

namespace addedit {

// The upload offer step, entered from the add dialogue and the edit menu's
// U. The hand-off to the transfer ends the run itself.
Step AdvertOffer(EditRun& run);

// The upload's protocol menu (X, Y, Z or Q), drawn through `out`; the
// cursor is left after its last line.
void DrawProtocolMenu(bbs::ScreenWriter& out);

// The upload resume step: start-up with a mode word other than ADD, EDIT
// and RETURN.
Step UploadResume(EditRun& run);

// Where the file to install is found: a remote upload's in the upload
// inbox, where the transfer put it; a local one's in the door directory,
// where the sysop put it.
enum class UploadFrom { kInbox, kDoorDirectory };

// Installs the upload file, made safe to show (common/advert_screen.h), as
// the board's advertisement file and stores the record with HasAdvert 1, or
// reports the failure. Both happen under the list's lock at the place the
// board the caller opened has now. Once installed, the upload file is gone.
Step UploadCheck(EditRun& run, const std::string& uploadName, UploadFrom from);

}  // namespace addedit

#endif  // BOARDFOLIO_ADDEDIT_ADVERT_UPLOAD_H_
