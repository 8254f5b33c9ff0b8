/*
 * Checks which drop files bring the name warning, and its exact wording, by filling a DoorState by
 * hand for each case.
 */
#include "door/startup_warning.h"

#include <gtest/gtest.h>

namespace door {
namespace {

// John and JOHN count as one word. An empty last name, two different names, a name with a blank in
// it and another drop file type must each give an empty string.
TEST(StartupWarningTest, DorInfoWithTheFirstNameTwice) {
  struct Case {
    DropKind type;
    const char* first;
    const char* last;
    bool warns;
  } cases[] = {
      {DropKind::kRbbs, "JOHN", "JOHN", true},          {DropKind::kRbbs, "John", "JOHN", true},
      {DropKind::kRbbs, "JOHN", "DOE", false},          {DropKind::kRbbs, "CHER", "", false},
      {DropKind::kDoorSys, "JOHN", "JOHN", false},  // a full name that happens to repeat
      {DropKind::kRbbs, "MARY ANN", "MARY ANN", false},
  };
  for (const Case& c : cases) {
    DoorState d;
    d.DropType = c.type;
    d.DropFilePath = "/bbs/drop/node2/DORINFO1.DEF";
    d.FirstName = c.first;
    d.LastName = c.last;
    std::string warning = DorInfoNameWarning(d);
    EXPECT_EQ(!warning.empty(), c.warns) << c.first << " " << c.last;
    // The full text is compared only where a warning is due, with the names in their original
    // case.
    if (c.warns) {
      EXPECT_EQ(warning, "Warning: /bbs/drop/node2/DORINFO1.DEF names the caller " +
                             std::string(c.first) + " " + c.last +
                             ", the first name twice: callers who share a first name share "
                             "their boards. Let the host write DOOR.SYS instead.");
    }
  }
}

}  // namespace
}  // namespace door
