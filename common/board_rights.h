// The board a caller reaches when he names one to change or delete: among
// the boards of that name (letter case ignored) the first he may change
// (bbs::MayChange: his own, or any for the sysop), wherever it stands; a
// board of another caller's that comes first is passed over. The edit and
// the delete both find their board here.
#ifndef BOARDFOLIO_COMMON_BOARD_RIGHTS_H_
#define BOARDFOLIO_COMMON_BOARD_RIGHTS_H_

#include <string>
#include <string_view>

#include "common/bbs_record.h"
#include "common/list_file.h"

namespace bbs {

enum class Reach {
  kMayChange,    // *position and *record are the caller's board
  kNotYours,     // boards of that name are listed, none of them his
  kNoSuchBoard,  // no board of that name
  kFailed,       // the list could not be read: *error says why
};

// One walk of the open list (bbs::ForEachBoard), holes and wraps passed over.
// `right` is the change asked for, as bbs::MayChange takes it.
Reach FindChangeable(ListFile& list, std::string_view typedName, std::string_view userName,
                     std::string_view sysopName, Right right, BbsRecord* record, long* position,
                     std::string* error);

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_BOARD_RIGHTS_H_
