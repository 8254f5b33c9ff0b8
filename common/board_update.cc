/*
 * Saves a change to a board that may have moved since it was opened. UpdateBoard takes the
 * exclusive lock, finds the board by its content, runs the caller's change and writes the record.
 * InstallAdvert supplies one such change, which also replaces the screen file.
 */
#include "common/board_update.h"

#include <cstring>

#include "common/list_lock.h"
#include "door/dos_name.h"
#include "door/file_lock.h"
#include "door/replace_file.h"

namespace bbs {

bool SameBoard(const BbsRecord& a, const BbsRecord& b) {
  const auto* x = reinterpret_cast<const unsigned char*>(&a);
  const auto* y = reinterpret_cast<const unsigned char*>(&b);
  // Skips RecordNumber at the front; HasAdvert does count here, unlike in RecordDigest.
  constexpr std::size_t kNumber = sizeof(LeInt16);
  return std::memcmp(x + kNumber, y + kNumber, sizeof(BbsRecord) - kNumber) == 0;
}

long FindOpenedBoard(ListFile& list, const OpenedBoard& board, std::string* error) {
  long last = list.LastRecord();
  BbsRecord record;
  // The list may be shorter by now. A board opened at 7 with two earlier ones deleted is found at
  // 5, after 7 and 6 are read.
  for (long at = std::min(board.position, last); at >= 1; --at) {
    if (!list.Read(at, &record, error)) return -1;
    if (SameBoard(record, board.original)) return at;
  }
  return 0;
}

Update UpdateBoard(OpenedBoard* board, const BoardChange& change, std::string* error) {
  door::FileLock lock;
  if (!LockList(door::LockKind::kExclusive, &lock, error)) return Update::kFailed;
  ListFile list;
  if (!list.Open(error)) return Update::kFailed;
  long at = FindOpenedBoard(list, *board, error);
  if (at < 0) return Update::kFailed;
  if (at == 0) return Update::kGone;
  BbsRecord record;
  if (!list.Read(at, &record, error) || !change(at, &record, error)) return Update::kFailed;
  // Set after the change, since InstallAdvert overwrites the whole record, number included.
  record.RecordNumber = static_cast<int>(at);
  if (!list.Write(at, record, error) || !list.Flush(error)) return Update::kFailed;
  board->original = record;
  board->position = at;
  return Update::kSaved;
}

Update InstallAdvert(OpenedBoard* board, const BbsRecord& working, std::string_view screen,
                     std::string* error) {
  auto install = [&](long at, BbsRecord* record, std::string* failure) {
    // Named by the position found under the lock, as the board may have moved since it was opened.
    const std::string advert = door::ResolveName(AdvertName(static_cast<int>(at)));
    if (!door::ReplaceFile(advert, screen, failure)) {
      *failure = "The screen was not installed; the old one stays: " + *failure;
      return false;
    }
    *record = working;
    record->HasAdvert = 1;
    return true;
  };
  return UpdateBoard(board, install, error);
}

}  // namespace bbs
