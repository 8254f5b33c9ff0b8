// Tests only: the one list every reader of List.dat is tested against, so
// that each sees the same boards as bbs::ForEachBoard does. Written into the
// current directory as List.dat, about 49 MB but sparse: every record not
// named below is 746 zero bytes.
//
//   1      A        a board
//   2               a hole of zero bytes
//   3      B        the board after it
//   4      Ghost    a hole: RecordNumber 0, bytes behind it
//   32767  Edge     the highest positive number
//   32768  Wrap16   numbered -32768
//   65535           a hole of zero bytes
//   65536  Wrap0    numbered 0, which the 16 bits wrap to
//   65537  After    numbered 1 again
//   65538  Part     a part-record of 200 bytes, cut off in its location
//
// Every board has an internet address, so that every export lists it; each
// is owned by JOHN SMITH.
#ifndef BOARDFOLIO_COMMON_LIST_WALK_FIXTURE_FOR_TEST_H_
#define BOARDFOLIO_COMMON_LIST_WALK_FIXTURE_FOR_TEST_H_

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "common/bbs_address.h"
#include "common/bbs_record.h"

namespace bbs {

// The boards a reader must see, in list order: position and name.
inline const std::vector<std::pair<long, std::string>> kWalkBoards = {
    {1, "A"},         {3, "B"},         {32767, "Edge"}, {32768, "Wrap16"},
    {65536, "Wrap0"}, {65537, "After"}, {65538, "Part"},
};
// Every name a reader may be asked for, the hidden one among them.
inline const std::vector<std::string> kWalkNames = {"A",      "B",     "Ghost", "Edge",
                                                    "Wrap16", "Wrap0", "After", "Part"};
inline constexpr long kWalkFirstHole = 2;
inline constexpr long kWalkLastPosition = 65538;

inline BbsRecord WalkBoard(long position, const std::string& name) {
  BbsRecord r;
  r.Clear();
  r.RecordNumber = static_cast<int>(position);
  r.Owner = "JOHN SMITH";
  r.BbsName = name;
  r.BbsSysop = "Sam Sysop";
  r.BbsNumber = "";
  r.MaxBaud = "TCP/IP";
  SetAddress(r, name + ".example.net");
  return r;
}

// Writes the list; false when the file cannot be made.
inline bool WriteWalkList() {
  const int fd = ::open("List.dat", O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  bool ok = true;
  const auto put = [&](long position, const BbsRecord& r, std::size_t bytes) {
    ok = ok && ::pwrite(fd, &r, bytes, (position - 1) * kRecordSize) == static_cast<ssize_t>(bytes);
  };
  for (const auto& [position, name] : kWalkBoards)
    if (name != "Part") put(position, WalkBoard(position, name), kRecordSize);
  BbsRecord ghost = WalkBoard(4, "Ghost");
  ghost.RecordNumber = 0;
  put(4, ghost, kRecordSize);
  put(kWalkLastPosition, WalkBoard(kWalkLastPosition, "Part"), 200);
  ::close(fd);
  return ok;
}

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_LIST_WALK_FIXTURE_FOR_TEST_H_
