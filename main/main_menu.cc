// Main menu screen and key table.
#include "main/main_menu.h"

#include "common/frame.h"
#include "common/key_wait.h"
#include "common/title_block.h"
#include "door/cp437.h"
#include "door/door_clock.h"
#include "door/input.h"
#include "door/text.h"
#include "main/delete_board.h"
#include "main/download.h"
#include "main/extended_view.h"
#include "main/hand_over.h"
#include "main/page_header.h"
#include "main/quit_path.h"
#include "main/run_state.h"
#include "main/short_list.h"

namespace bfmain {
namespace {

using enum door::Colour;

using door::glyph::kLowerHalf;
using door::glyph::kUpperHalf;

// Set one column right of the buttons: they start in column 9, counted from 0, and the shadow in
// column 10, so it ends under the half block drawn after each button.
const std::string kShadowRow =
    "         @X08 " + bbs::Repeat(kUpperHalf, 27) + "     " + bbs::Repeat(kUpperHalf, 27);

// Without the @X codes each label is 27 columns wide, like the runs in kShadowRow; a changed text
// must be padded to that or the shadows no longer line up.
constexpr const char* kButtons[4][2] = {
    {"         @X1F[1]@X1E View Short List        @X08",
     "    @X2F[2]@X2E View Extended List     @X08"},
    {"         @X3F[3]@X3E Search List            @X08",
     "    @X4F[4]@X4E Add to BBS List        @X08"},
    {"         @X5F[5]@X5E Delete BBS from List   @X08",
     "    @X6F[6]@X6E Modify BBS Information @X08"},
    {"         @X1F[7]@X1E Download BBS List      @X08",
     "    @X71[Q]@X71 Quit Boardfolio        @X08"},
};

void Short() {
  ShortList(bbs::DoorWriter());
}
void Extended() {
  ExtendedView(bbs::DoorWriter());
}
void Delete() {
  DeleteBoard(bbs::DoorWriter());
}
void Search() {
  HandOverToSearch();
}
void Add() {
  HandOverToAdd();
}
void Modify() {
  HandOverToEdit();
}
void DownloadList() {
  Download(bbs::DoorWriter());
}
void Quit() {
  QuitPath();
}

struct KeyAction {
  char key;  // upper case
  void (*action)();
};
// Must be kept in step with the keys printed in kButtons.
constexpr KeyAction kKeys[] = {
    {'1', Short},  {'2', Extended}, {'3', Search},       {'4', Add},
    {'5', Delete}, {'6', Modify},   {'7', DownloadList}, {'Q', Quit},
};

// Gives null for an empty string, a string of several characters or a key outside the table; q and
// Q both find Quit.
void (*ActionFor(const std::string& key))() {
  if (key.size() != 1) return nullptr;
  const char upper = door::UpperChar(key[0]);
  for (const KeyAction& k : kKeys)
    if (k.key == upper) return k.action;
  return nullptr;
}

}  // namespace

void DrawMainMenu(bbs::ScreenWriter& out, int minutesLeft) {
  out.Clear();
  out.Line(TitleBanner(), kLightBlue);
  out.Line(bbs::DoubleRule(), kLightBlue);
  out.NewLines(1);
  out.Line("                          @X1B" +
               bbs::ShadeFrame({.light = 3, .medium = 3, .dark = 2}, " Main Menu ") + "@X08" +
               kLowerHalf,
           kLightGreen);
  out.Line(std::string(27, ' ') + bbs::Repeat(kUpperHalf, 27), kDarkGray);
  out.NewLines(1);
  for (int row = 0; row < 4; ++row) {
    out.Line(std::string(kButtons[row][0]) + kLowerHalf + kButtons[row][1] + kLowerHalf, kRed);
    out.Line(kShadowRow, kDarkGray, row < 3 ? 1 : 0);
  }
  // The last shadow row ended without a new line, so the first of these eight ends it and seven
  // empty rows follow.
  out.NewLines(8);
  out.Line(bbs::ChoicePrompt(minutesLeft), kRed, 0);
}

void MainMenu() {
  for (;;) {
    ResetForMainMenu();
    DrawMainMenu(bbs::DoorWriter(), door::MinutesLeft());
    void (*action)() = nullptr;
    // A key without an action leaves the pointer null, so the wait goes on without a redraw. After
    // an action that returns, the outer loop resets the run state and draws the menu with the
    // minutes then left.
    while (action == nullptr) {
      CarrierCheck();
      action = ActionFor(bbs::CheckedKey(CarrierCheck));
    }
    action();
  }
}

}  // namespace bfmain
