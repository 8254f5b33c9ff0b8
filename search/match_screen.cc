#include "search/match_screen.h"

#include <string>

#include "common/advert_screen.h"
#include "common/handoff.h"
#include "common/key_wait.h"
#include "common/record_screen.h"
#include "door/close_door.h"
#include "door/door_state.h"
#include "door/input.h"
#include "door/line/caller_line.h"
#include "door/output.h"
#include "search/search_session.h"

namespace search {
namespace {

using enum door::Colour;

constexpr const char* kPromptWithAdvert =
    "         @X1F  [@X16C@X1F] @X13Continue Search  @X1F[@X16V@X1F] @X13View Ansi "
    "Advertisment  @X1F[@X16Q@X1F] @X13Quit  @X03";
constexpr const char* kPromptWithout =
    "                     @X1F  [@X16C@X1F] @X13Continue Search  @X1F[@X16Q@X1F] @X13Quit  "
    "@X03";

void ShowPrompt(int hasAdvert) {
  if (hasAdvert == 1) door::PrintLine(kPromptWithAdvert, {.colour = kYellow, .newLines = 0});
  if (hasAdvert == 0) door::PrintLine(kPromptWithout, {.colour = kYellow, .newLines = 0});
}

// Waits for C, V or Q; carrier checked before every poll, so that a lost
// carrier hands back rather than letting the kit end the run.
char PollMatchKey() {
  for (;;) {
    std::string key = bbs::CheckedKey(CarrierCheck);
    if (key.size() != 1) continue;
    switch (key[0]) {
      case 'C':
      case 'c':
        return 'C';
      case 'V':
      case 'v':
        return 'V';
      case 'Q':
      case 'q':
        return 'Q';
      default:
        break;
    }
  }
}

}  // namespace

MatchAction ShowMatch(bbs::BbsRecord* record, long position) {
  for (;;) {
    bbs::DrawRecordScreen(record, CarrierCheck);
    door::NewLines(1);
    ShowPrompt(record->HasAdvert);
    char key = PollMatchKey();
    if (key == 'C') return MatchAction::kContinue;
    if (key == 'Q') return MatchAction::kQuit;
    bbs::ShowAdvert(position);
  }
}

void CarrierCheck() {
  // What the return path would do first for a caller who has gone.
  if (!door::IsLocal() && !door::CarrierPresent()) door::CloseDoor(door::Ending::kCarrierLost);
}

// The files come before the new line: on a lost carrier that new line ends
// the run inside the kit, and the main program must still be started.
void ReturnPath() {
  // A lost caller ends the call here: batrun, which has seen the hang-up as
  // a signal, would start no main program to end it.
  if (!door::IsLocal() && !door::CarrierPresent()) door::CloseDoor(door::Ending::kCarrierLost);
  SearchList().Close();
  door::SilenceClosingLines();
  // End.dat goes last: a hand-back that could not be written leaves it, and
  // the chain stops as on any other failure.
  std::string error;
  if (!bbs::WriteActive("RETURN", &error)) door::StopWithError(error);
  bbs::DeleteIfExists("End.dat");
  door::NewLines(1);
  door::HandOffAndCloseDoor();  // the files are this hand-back's
}

}  // namespace search
