/*
 * Checks that a fixed-width field starts as blanks and that SetFixed cuts longer text and pads
 * shorter text to the width.
 */
#include "door/door_state.h"

#include <gtest/gtest.h>

namespace door {
namespace {

TEST(DoorStateTest, FixedFieldsStartBlankAndKeepTheirWidth) {
  DoorState state;
  EXPECT_EQ(state.City, std::string(kCityWidth, ' '));
  SetFixed(state.Password, "SECRETPASSWORD", kPasswordWidth);
  EXPECT_EQ(state.Password, "SECRETPASSWO");
  SetFixed(state.Protocol, "Z", kProtocolWidth);
  EXPECT_EQ(state.Protocol, "Z    ");
}

}  // namespace
}  // namespace door
