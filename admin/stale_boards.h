// Which boards are stale (see admin/probe_store.h) for list --stale DAYS
// and prune --stale DAYS, and the line each gets:
//   "   12  Starbase BBS  starbase.example.net  last answered 2026-11-01 (52 days ago)"
#ifndef BOARDFOLIO_ADMIN_STALE_BOARDS_H_
#define BOARDFOLIO_ADMIN_STALE_BOARDS_H_

#include <ctime>
#include <string>
#include <vector>

#include "admin/listed_board.h"

namespace admin {

inline constexpr int kMostStaleDays = 36500;

// DAYS as typed: a whole number from 1 to kMostStaleDays; false with
// *error naming it.
bool ReadStaleDays(const std::string& typed, int* days, std::string* error);

struct StaleBoard {
  std::size_t index;  // in the boards given
  std::string line;   // as above, UTF-8, without its line end
};

// The stale boards of `boards`, in list order.
bool FindStaleBoards(const std::vector<Listed>& boards, int days, std::time_t now,
                     std::vector<StaleBoard>* stale, std::string* error);

}  // namespace admin

#endif  // BOARDFOLIO_ADMIN_STALE_BOARDS_H_
