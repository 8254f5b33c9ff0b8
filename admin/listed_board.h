// A board of the list as bfolio-admin's commands hold it: its record and
// the position it stands at in List.dat (1-based, empty slots counted).
#ifndef BOARDFOLIO_ADMIN_LISTED_BOARD_H_
#define BOARDFOLIO_ADMIN_LISTED_BOARD_H_

#include "common/bbs_record.h"

namespace admin {

struct Listed {
  long position;
  bbs::BbsRecord record;
};

}  // namespace admin

#endif  // BOARDFOLIO_ADMIN_LISTED_BOARD_H_
