// The import's duplicate check, one look-up per board however long the
// list: a board duplicates a listed one with the same telephone number, the
// same name (letter case and blanks around it ignored) or the same address
// (host without regard to case, same port). Where it duplicates several,
// the one added first counts, and the reason is the first of number, name,
// address that holds for it.
#ifndef BOARDFOLIO_ADMIN_BOARD_INDEX_H_
#define BOARDFOLIO_ADMIN_BOARD_INDEX_H_

#include <cstddef>
#include <string>

#include "common/bbs_record.h"
#include "common/key_table.h"

namespace admin {

// Why `board` duplicates `listed`: "number", "name", "address", or "".
std::string SameAs(const bbs::BbsRecord& board, const bbs::BbsRecord& listed);

class BoardIndex {
 public:
  // Room for `count` boards, so the maps are not rebuilt as they grow.
  void Reserve(std::size_t count);
  // Boards are added with ids that grow.
  void Add(std::size_t id, const bbs::BbsRecord& board);
  // The id of the first board added that `board` duplicates; false for none.
  bool Find(const bbs::BbsRecord& board, std::size_t* id);
  // Find, and Add when the board duplicates none; true when it was added.
  bool AddNew(std::size_t id, const bbs::BbsRecord& board, std::size_t* duplicated);

 private:
  // The board's keys into number_, name_ and address_ ("" for none).
  void KeysOf(const bbs::BbsRecord& board);
  void AddKeys(std::size_t id);

  bbs::KeyTable numbers_, names_, addresses_;
  std::string number_, name_, address_;
};

}  // namespace admin

#endif  // BOARDFOLIO_ADMIN_BOARD_INDEX_H_
