// Tests only: a scratch door directory holding a List.dat of given boards.
#ifndef BOARDFOLIO_ADDEDIT_LIST_FIXTURE_FOR_TEST_H_
#define BOARDFOLIO_ADDEDIT_LIST_FIXTURE_FOR_TEST_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/bbs_record.h"
#include "common/list_file.h"
#include "common/scratch_dir_for_test.h"

namespace addedit {

struct Board {
  const char* name;
  const char* number;
  const char* owner;
};

// Clear comes first so that the fields not set here start from a known state.
inline bbs::BbsRecord MakeRecord(int n, const Board& b) {
  bbs::BbsRecord r;
  r.Clear();
  r.RecordNumber = n;
  r.BbsName = b.name;
  r.BbsNumber = b.number;
  r.Owner = b.owner;
  return r;
}

class ListFixture : public ::testing::Test {
 protected:
  // Writes through a ListFile of its own; list_ stays closed until a test calls OpenList.
  void WriteBoards(const std::vector<Board>& boards) {
    bbs::ListFile list;
    std::string error;
    ASSERT_TRUE(list.Open(&error)) << error;
    // Positions in the list count from 1: boards[0] is written at position 1 with RecordNumber 1.
    for (std::size_t i = 0; i < boards.size(); ++i)
      ASSERT_TRUE(list.Write(i + 1, MakeRecord(i + 1, boards[i]), &error)) << error;
  }
  void OpenList() {
    std::string error;
    ASSERT_TRUE(list_.Open(&error)) << error;
  }

  // Declared before list_, so the directory is made first and outlives the list file object.
  bbs::ScratchDir dir_;
  bbs::ListFile list_;
};

}  // namespace addedit

#endif  // BOARDFOLIO_ADDEDIT_LIST_FIXTURE_FOR_TEST_H_
