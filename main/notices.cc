// Notice texts and their spacing.
#include "main/notices.h"

#include "main/page_header.h"

namespace bfmain {
namespace {

struct NoticeRow {
  Notice notice;
  const char* text;
  int colour;
  int linesAfter;      // empty lines between the text and the pause
  int linesAfterWait;  // new lines after the pause
};

constexpr NoticeRow kNotices[] = {
    {Notice::kNoMoreAccounts, "                        There are no More Accounts...", 11, 2, 0},
    {Notice::kNotYours, "            You can not EDIT or DELETE entries you did not add...", 14, 1,
     0},
    {Notice::kNoSuchAccount, "                    No such account exists. (Check spelling)", 14, 1,
     0},
    {Notice::kDownloadComplete, "                              DownLoad Complete", 12, 2, 1},
};

}  // namespace

void ShowNotice(Notice notice, bbs::ScreenWriter& out) {
  for (const NoticeRow& row : kNotices) {
    if (row.notice != notice) continue;
    DrawPageHeader(out);
    out.NewLines(3);
    out.Line(row.text, 1, row.colour);
    out.NewLines(row.linesAfter);
    out.Text("@WAIT@", row.linesAfterWait);
  }
}

}  // namespace bfmain
