// Delete: the prompt, the walk, and the marked record handed to the rebuild.
#include "main/delete_board.h"

#include <string>

#include "common/bbs_record.h"
#include "common/board_rights.h"
#include "common/change_log.h"
#include "common/list_lock.h"
#include "door/door_state.h"
#include "door/file_lock.h"
#include "door/input.h"
#include "main/list_rebuild.h"
#include "main/notices.h"
#include "main/page_header.h"
#include "main/run_state.h"

namespace bfmain {
namespace {

// Says why the delete did not happen (or did not finish) rather than
// pretend it did.
void ShowFault(const std::string& message, bbs::ScreenWriter& out) {
  out.NewLines(1);
  out.Verbatim(message, door::Colour::kLightRed);
  out.Text("@WAIT@", 0);
}

}  // namespace

Found FindBoard(bbs::ListFile& list, std::string_view typed, std::string_view userName,
                std::string_view sysopName, long* position) {
  bbs::BbsRecord record;
  std::string error;
  switch (bbs::FindChangeable(list, typed, userName, sysopName, bbs::Right::kDelete, &record,
                              position, &error)) {
    case bbs::Reach::kMayChange:
      return Found::kMayDelete;
    case bbs::Reach::kNotYours:
      return Found::kNotYours;
    case bbs::Reach::kNoSuchBoard:
      return Found::kNoSuchBoard;
    case bbs::Reach::kFailed:
      break;
  }
  OnFailure({Failure::kOther, error});
  return Found::kNoSuchBoard;
}

bool DeleteAt(long position, std::string* error) {
  door::FileLock lock;
  return bbs::LockList(door::LockKind::kExclusive, &lock, error) &&
         RebuildList(position, error, &lock);
}

void DeleteBoard(bbs::ScreenWriter& out) {
  DrawPageHeader(out);
  door::InputLine("Name of BBS you wish to Delete :", 0, 30, 14);
  const std::string typed = door::Door().InputText;
  if (typed.empty()) return;

  // The board is found under the shared lock and deleted without letting
  // go of it, so that no other node's change comes between: changes take
  // the lock exclusive, and other deletes wait for this one's turn.
  door::FileLock turn, lock;
  std::string error;
  if (!bbs::TakeDeleteTurn(&turn, &error) || !bbs::LockList(door::LockKind::kShared, &lock, &error))
    return ShowFault(error, out);
  bbs::ListFile list;
  if (!list.Open(&error)) OnFailure({Failure::kOther, error});
  long position = 0;
  Found found = FindBoard(list, typed, door::Door().UserName, door::Door().SysopName, &position);
  bbs::BbsRecord board;
  const std::string name = found == Found::kMayDelete && list.Read(position, &board, &error)
                               ? std::string(board.BbsName.view())
                               : typed;
  list.Close();
  State().currentRecord = position;
  // The lock is never held while the caller reads a notice: every other
  // node would wait on his key.
  if (found != Found::kMayDelete) {
    lock.Release();
    turn.Release();
    return ShowNotice(found == Found::kNotYours ? Notice::kNotYours : Notice::kNoSuchAccount, out);
  }
  // Other nodes go on reading while the new list is written aside; the
  // lock becomes exclusive only to put it in place, and is let go before
  // the log is written (it has its own lock: no reader waits on it).
  const bool rebuilt = RebuildList(position, &error, &lock);
  if (rebuilt)
    bbs::Log({bbs::Change::kDelete, door::Door().UserName, static_cast<int>(position), name});
  if (!rebuilt) ShowFault(error, out);
}

}  // namespace bfmain
