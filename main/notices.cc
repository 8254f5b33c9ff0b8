// Notice texts and their spacing.
#include "main/notices.h"

#include "main/page_header.h"

namespace bfmain {
namespace {

using enum door::Colour;

struct NoticeRow {
  Notice notice;
  const char* text;
  door::Colour colour;
  // Counted after the new line that ends the text itself: 2 gives three line ends before the
  // pause.
  int linesAfter;      // empty lines between the text and the pause
  int linesAfterWait;  // new lines after the pause
};

constexpr NoticeRow kNotices[] = {
    {Notice::kNoMoreAccounts, "                        There are no More Accounts...", kLightCyan,
     2, 0},
    {Notice::kNotYours, "            You can not EDIT or DELETE entries you did not add...",
     kYellow, 1, 0},
    {Notice::kNoSuchAccount, "                    No such account exists. (Check spelling)",
     kYellow, 1, 0},
    {Notice::kDownloadComplete, "                              DownLoad Complete", kLightRed, 2, 1},
    {Notice::kDownloadFailed, "                               DownLoad Failed", kLightRed, 2, 1},
};

}  // namespace

// Looks the notice up by value, so the order of the table does not matter. A notice without a row
// would show no screen and no pause; the loop runs on after a match, so a second row for the same
// notice would show a second screen.
void ShowNotice(Notice notice, bbs::ScreenWriter& out) {
  for (const NoticeRow& row : kNotices) {
    if (row.notice != notice) continue;
    DrawPageHeader(out);
    out.NewLines(3);
    out.Line(row.text, row.colour);
    out.NewLines(row.linesAfter);
    out.Text("@WAIT@", row.linesAfterWait);
  }
}

}  // namespace bfmain
