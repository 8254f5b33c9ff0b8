// Delete: the prompt, the walk, and the marked record handed to the rebuild.
#include "main/delete_board.h"

#include <string>

#include "common/bbs_record.h"
#include "common/change_log.h"
#include "door/door_state.h"
#include "door/input.h"
#include "main/list_rebuild.h"
#include "main/notices.h"
#include "main/page_header.h"
#include "main/run_state.h"

namespace bfmain {
namespace {

void ReadOrEnd(bbs::ListFile& list, long n, bbs::BbsRecord* record) {
  std::string error;
  if (!list.Read(n, record, &error)) OnFailure({Failure::kOther, error});
}

}  // namespace

Found FindBoard(bbs::ListFile& list, std::string_view typed, std::string_view userName,
                std::string_view sysopName, long* position) {
  bbs::BbsRecord record;
  for (long current = 1;; ++current) {
    const double count = list.RecordCount();
    ReadOrEnd(list, current, &record);
    if (bbs::NameMatches(typed, record)) {
      *position = current;
      return bbs::MayChange(typed, record, userName, sysopName) ? Found::kMayDelete
                                                                : Found::kNotYours;
    }
    if (current > count) return Found::kNoSuchBoard;
  }
}

bool DeleteAt(long position, Fault* fault) {
  bbs::ListFile list;
  bbs::BbsRecord record;
  std::string error;
  bool ok = list.Open(&error) && list.Read(position, &record, &error);
  const std::string name = ok ? std::string(record.BbsName.view()) : "";
  if (ok) {
    record.BbsName = "DELETED RECORD";
    // The rebuild reads the mark back through another open; only the new
    // list has to be on the disk before it replaces this one.
    ok = list.Write(position, record, &error) && list.FlushBuffer(&error);
  }
  list.Close();
  if (!ok) {
    *fault = {Failure::kOther, error};
    return false;
  }
  if (!RebuildList(position, fault)) return false;
  bbs::Log({bbs::Change::kDelete, door::Door().UserName, static_cast<int>(position), name});
  return true;
}

void DeleteBoard(bbs::ScreenWriter& out) {
  DrawPageHeader(out);
  door::InputLine("Name of BBS you wish to Delete :", 0, 30, 14);
  const std::string typed = door::Door().InputText;
  if (typed.empty()) return;

  bbs::ListFile list;
  std::string error;
  if (!list.Open(&error)) OnFailure({Failure::kOther, error});
  long position = 0;
  Found found = FindBoard(list, typed, door::Door().UserName, door::Door().SysopName, &position);
  list.Close();
  State().currentRecord = position;
  if (found == Found::kNotYours) return ShowNotice(Notice::kNotYours, out);
  if (found == Found::kNoSuchBoard) return ShowNotice(Notice::kNoSuchAccount, out);
  Fault fault;
  if (!DeleteAt(position, &fault)) {
    // The old list is still in place; say why rather than pretend.
    out.NewLines(1);
    out.Verbatim(fault.message, 1, 12);
    out.Text("@WAIT@", 0);
  }
}

}  // namespace bfmain
