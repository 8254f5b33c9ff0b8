/*
 * Checks the closing lines on the local screen and the exit status of CloseDoor and StopWithError.
 * The screen tests read characters and colours from the cell buffer. The functions that never
 * return run as death tests, in a child process, so the test program itself goes on.
 */
#include "door/close_door.h"

#include <gtest/gtest.h>

#include <string>

#include "door/door_state.h"
#include "door/local_screen.h"
#include "door/output.h"
#include "door/program_info.h"
#include "door/session.h"

namespace door {
namespace {

std::string ScreenRow(int row) {
  std::string text;
  // A cell is two bytes, the character and then its attribute, so a row takes 160 bytes and row 2
  // starts at byte 160.
  for (int col = 0; col < 80; ++col)
    text += static_cast<char>(Screen().Cells()[(row - 1) * 160 + col * 2]);
  // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}
std::uint8_t AttributeAt(int row, int column) {
  return Screen().Cells()[(row - 1) * 160 + (column - 1) * 2 + 1];
}

class ClosingLinesTest : public testing::Test {
 protected:
  void SetUp() override {
    StartFreshSession();
    Door().DropType = DropKind::kLocal;
    Time().WarningLevel = 99;  // the time check must stay quiet here
    ClearScreen();
  }
};

TEST_F(ClosingLinesTest, ProgramsClosingTextReplacesTheClosingDoorLines) {
  Door().ExitText1 = "Thanks for calling";
  Door().ExitText2 = "Bye";
  ShowClosingLines();
  EXPECT_EQ(ScreenRow(1), "Thanks for calling");
  EXPECT_EQ(AttributeAt(1, 1), 10);
  EXPECT_EQ(ScreenRow(2), "Bye");
  EXPECT_EQ(AttributeAt(2, 1), 13);
  EXPECT_EQ(Screen().window(1).row, 3);
}

TEST_F(ClosingLinesTest, ColourCodeAloneGivesTwoEmptyLines) {
  // The code shows nothing but is not blank, so ShowClosingLines takes the program's two texts and
  // skips the dots.
  Door().ExitText1 = "@X07";
  ShowClosingLines();
  EXPECT_EQ(ScreenRow(1), "");
  EXPECT_EQ(ScreenRow(2), "");
  EXPECT_EQ(Screen().window(1).row, 3);
  EXPECT_EQ(Screen().window(1).col, 1);
}

TEST(CloseDoorDeathTest, EndsTheProgramWithStatusZero) {
  StartFreshSession();
  Door().DropType = DropKind::kLocal;
  Time().WarningLevel = 99;
  // A colour code alone also avoids the three one-second waits of the closing dots.
  Door().ExitText1 = "@X00";
  EXPECT_EXIT(CloseDoor(), testing::ExitedWithCode(0), "");
}

// Either audience: the reason reaches the host's log under the program's
// name, and the program ends with status 1.
TEST(CloseDoorDeathTest, StopWithErrorLogsTheReasonAndEndsWithOne) {
  for (Audience audience : {Audience::kSysop, Audience::kSysopAndCaller}) {
    StartFreshSession();
    Time().WarningLevel = 99;
    char* noWords[] = {nullptr};
    // Gives the program the name that the expected log line begins with.
    AnswerHelpOrVersion(1, noWords, {"listedit", "", "", "", true});
    EXPECT_EXIT(
        {
          ClearScreen();
          StopWithError("Cannot write Temp.bat: Is a directory", audience);
        },
        testing::ExitedWithCode(1), "^listedit: Cannot write Temp.bat: Is a directory\n$");
  }
}

}  // namespace
}  // namespace door
