/*
 * Runs a table of names through the in-place replacement and checks that only a match of the whole
 * string, in any letter case, is changed.
 */
#include "common/name_alias.h"

#include <gtest/gtest.h>

namespace bbs {
namespace {

TEST(NameAliasTest, OnlyTheAliasedNameChangesInAnyCase) {
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {
      {"CARL BENSON", "LORD HALVAR"},   {"carl benson", "LORD HALVAR"},
      {"Carl Benson ", "Carl Benson "},  // not the same name
      {"CARL BENSONS", "CARL BENSONS"}, {"JOHN SMITH", "JOHN SMITH"},
  };
  for (const Case& c : cases) {
    std::string name = c.name;
    ApplyNameAlias(&name);
    EXPECT_EQ(name, c.expected) << c.name;
  }
}

}  // namespace
}  // namespace bbs
