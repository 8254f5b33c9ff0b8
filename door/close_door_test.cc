#include "door/close_door.h"

#include <gtest/gtest.h>

#include "door/door_state.h"
#include "door/session.h"

namespace door {
namespace {

TEST(CloseDoorDeathTest, EndsTheProgramWithStatusZero) {
  Door().BaudRate = 1;
  Door().DropType = "LOCAL";
  Door().ExitText1 = "@X00";
  EXPECT_EXIT(CloseDoor(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace door
