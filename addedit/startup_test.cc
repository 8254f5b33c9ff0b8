/*
 * Checks that ModeOf ignores letter case but compares whole words: "edit" gives kEdit, while
 * "ADDX" and an empty word give kUpload.
 */
#include "addedit/startup.h"

#include <gtest/gtest.h>

namespace addedit {
namespace {

TEST(ModeOfTest, ModeWordsDispatchAnyOtherWordResumesTheUpload) {
  const std::pair<const char*, Mode> cases[] = {
      {"ADD", Mode::kAdd},     {"edit", Mode::kEdit}, {"Return", Mode::kReturn},
      {"PROT", Mode::kUpload}, {"", Mode::kUpload},   {"ADDX", Mode::kUpload},
  };
  for (const auto& [word, mode] : cases) EXPECT_EQ(ModeOf(word), mode) << word;
}

}  // namespace
}  // namespace addedit
