#include "common/key_table.h"

#include <gtest/gtest.h>

#include <string>

namespace bbs {
namespace {

TEST(KeyTable, KeepsTheFirstValueOfEachKeyThroughGrowth) {
  KeyTable table;
  EXPECT_FALSE(table.Contains("BOARD 1"));
  // Enough keys to lay the slots out again several times; keys that are
  // prefixes of each other and the empty key are distinct.
  for (std::uint32_t n = 0; n < 5000; ++n) table.Insert("BOARD " + std::to_string(n), n);
  table.Insert("", 7);
  EXPECT_EQ(table.Insert("BOARD 12", 99), 12u);  // already there: its own value
  EXPECT_EQ(table.size(), 5001u);
  for (std::uint32_t n = 0; n < 5000; ++n) {
    const std::uint32_t* v = table.Find("BOARD " + std::to_string(n));
    ASSERT_NE(v, nullptr) << n;
    EXPECT_EQ(*v, n);
  }
  EXPECT_EQ(*table.Find(""), 7u);
  EXPECT_FALSE(table.Contains("BOARD 5000"));
  EXPECT_FALSE(table.Contains("BOARD"));
  // The value given back is the table's own, to change in place.
  table.Insert("BOARD 3", 0) += 10;
  EXPECT_EQ(*table.Find("BOARD 3"), 13u);
}

}  // namespace
}  // namespace bbs
