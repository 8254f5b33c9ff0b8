// The one-message screens of the main program: a page header, the message
// and a press-a-key pause.
#ifndef BOARDFOLIO_MAIN_NOTICES_H_
#define BOARDFOLIO_MAIN_NOTICES_H_

#include "common/screen_writer.h"

namespace bfmain {

enum class Notice {
  kNoMoreAccounts,
  kNotYours,
  kNoSuchAccount,
  kDownloadComplete,
  kDownloadFailed,
};

void ShowNotice(Notice notice, bbs::ScreenWriter& out);

}  // namespace bfmain

#endif  // BOARDFOLIO_MAIN_NOTICES_H_
