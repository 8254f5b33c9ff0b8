/*
 * Drives HandleSysopKey with scan codes and checks what it leaves behind in the door's flags, on
 * the status row and in the process exit. The door state and the screen are shared by the whole
 * program, so each test sets up what it relies on.
 */
#include "door/sysop_keys.h"

#include <gtest/gtest.h>

#include "door/door_state.h"
#include "door/local_screen.h"
#include "door/session.h"

namespace door {
namespace {

std::string ScreenText(int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length; ++c) {
    // Rows and columns count from 1 and a cell takes two bytes: row 24, column 40 is byte 3758.
    text += static_cast<char>(Screen().Cells()[((row - 1) * 80 + c - 1) * 2]);
  }
  return text;
}

struct Toggles {
  bool printer, bell, alarm, exitToDos, sysopNext;
  // EXPECT_EQ needs this to compare all five flags at once, which also catches a key that changes
  // a flag not its own.
  bool operator==(const Toggles&) const = default;
};
Toggles Current() {
  const CallerInfo& d = Door();
  return {d.PrinterOn, d.PageBell, d.CallerAlarm, d.ExitToDos, d.SysopNext};
}

TEST(SysopKeysTest, TogglesFlipTheirFlagAndAltKeysClearEachOther) {
  struct Case {
    int scan;
    Toggles before, after;
  } cases[] = {
      {kScanF3, {0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}},
      {kScanF3, {1, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
      {kScanF4, {0, 0, 0, 0, 0}, {0, 1, 0, 0, 0}},
      {kScanF7, {0, 0, 1, 0, 0}, {0, 0, 0, 0, 0}},
      {kScanAltX, {0, 0, 0, 0, 1}, {0, 0, 0, 1, 0}},
      {kScanAltX, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 0}},
      {kScanAltN, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}},
      {59, {0, 1, 0, 0, 0}, {0, 1, 0, 0, 0}},  // F1 is not a sysop key
  };
  for (const Case& c : cases) {
    CallerInfo& d = Door();
    d.PrinterOn = c.before.printer;
    d.PageBell = c.before.bell;
    d.CallerAlarm = c.before.alarm;
    d.ExitToDos = c.before.exitToDos;
    d.SysopNext = c.before.sysopNext;
    EXPECT_FALSE(HandleSysopKey(c.scan)) << c.scan;
    EXPECT_EQ(Current(), c.after) << c.scan;
  }
}

TEST(SysopKeysTest, F3TwiceShowsThenRemovesThePrinterMark) {
  StartFreshSession();
  Door().UserName = "JOHN SMITH";
  HandleSysopKey(kScanF3);
  EXPECT_EQ(ScreenText(24, 40, 3), "(P)");
  HandleSysopKey(kScanF3);
  // The blank at the end shows that the old closing bracket was overwritten.
  EXPECT_EQ(ScreenText(24, 40, 3), "() ");
}

// The key ends the process, so the call runs in a child process and its exit code is checked.
TEST(SysopKeysDeathTest, F8SendsTheCallerBackThroughCloseDoor) {
  StartFreshSession();
  Door().DropType = DropKind::kLocal;
  Door().ExitText1 = "@X07";
  EXPECT_EXIT(HandleSysopKey(kScanF8), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace door
