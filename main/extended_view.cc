// Extended view: show a record, then wait in the navigation for a key.
#include "main/extended_view.h"

#include <string>

#include "common/advert_screen.h"
#include "common/bbs_record.h"
#include "common/list_file.h"
#include "common/list_lock.h"
#include "common/record_screen.h"
#include "door/file_lock.h"
#include "door/input.h"
#include "door/output.h"
#include "door/wait_key.h"
#include "main/failure_policy.h"
#include "main/notices.h"
#include "main/quit_path.h"
#include "main/run_state.h"

namespace bfmain {
namespace {

using enum door::Colour;

const char* const kNavigation =
    "                @X1F  [@X16]@X1F] @X13Forward 1 BBS  @X1F[@X16[@X1F] @X13Back 1 BBS  "
    "@X1F[@X16Q@X1F] @X13Quit  @X03";
const char* const kNavigationWithAdvert =
    "        @X1F  [@X16V@X1F] @X13 View Ansi  @X1F[@X16]@X1F] @X13Forward 1 BBS  "
    "@X1F[@X16[@X1F] @X13Back 1 BBS  @X1F[@X16Q@X1F] @X13Quit  @X03";

enum class Next { kShow, kMainMenu };

// The notice, then back to the last board or, with none, the main menu.
Next AfterNotice(bbs::ScreenWriter& out) {
  ShowNotice(Notice::kNoMoreAccounts, out);
  return State().shortList || State().currentRecord == 0 ? Next::kMainMenu : Next::kShow;
}

Next OnReadFailure(const Fault& fault, bbs::ScreenWriter& out) {
  Action action = OnFailure(fault);
  if (action == Action::kNotice) return AfterNotice(out);
  return Next::kMainMenu;
}

// Shows the current record; false when the view is over. Each screen reads
// the list afresh under the shared lock, so that it shows the list as it
// now is, also after another node's delete.
bool ShowCurrent(bbs::ListFile& list, bbs::BbsRecord* record, bbs::ScreenWriter& out) {
  for (;;) {
    std::string error;
    long& current = State().currentRecord;
    bool read = false;
    double count = 0;
    {
      door::FileLock lock;  // never held while the caller reads a screen
      bbs::LockListForReading(&lock);
      read = list.Open(&error) && list.Read(current, record, &error);
      count = list.RecordCount();
      list.Close();
    }
    if (!read) {
      Failure kind = current < 1 ? Failure::kRecordBelowOne : Failure::kOther;
      if (OnReadFailure({kind, error}, out) == Next::kMainMenu) return false;
      continue;
    }
    if (current > count) {
      --current;
      if (AfterNotice(out) == Next::kMainMenu) return false;
      continue;
    }
    bbs::DrawRecordScreen(record, CarrierCheck, out);
    return true;
  }
}

void DrawNavigation(const bbs::BbsRecord& record, bbs::ScreenWriter& out) {
  CarrierCheck();
  out.NewLines(1);
  if (record.HasAdvert == 0) out.Line(kNavigation, kYellow);
  if (record.HasAdvert == 1) out.Line(kNavigationWithAdvert, kYellow);
}

// Waits for a navigation key; false for Q.
bool Navigate() {
  for (;;) {
    std::string key = door::WaitKey();
    if (key == "]") {
      ++State().currentRecord;
      return true;
    }
    if (key == "[") {
      --State().currentRecord;
      return true;
    }
    if (key == "V" || key == "v") {
      bbs::ShowAdvert(State().currentRecord);  // where the record shown was read
      return true;
    }
    if (key == "Q" || key == "q") return false;
  }
}

}  // namespace

void ExtendedView(bbs::ScreenWriter& out) {
  CarrierCheck();
  SetContext(Context::kExtendedView);
  bbs::ListFile list;
  State().currentRecord = 1;
  bbs::BbsRecord record;
  while (ShowCurrent(list, &record, out)) {
    DrawNavigation(record, out);
    if (!Navigate()) return;
  }
}

}  // namespace bfmain
