#include "search/match_screen.h"

#include <string>

#include "common/handoff.h"
#include "common/record_screen.h"
#include "door/door_state.h"
#include "door/input.h"
#include "door/output.h"
#include "door/session.h"
#include "search/search_session.h"

namespace search {
namespace {

constexpr const char* kPromptWithAdvert =
    "         @X1F  [@X16C@X1F] @X13Continue Search  @X1F[@X16V@X1F] @X13View Ansi "
    "Advertisment  @X1F[@X16Q@X1F] @X13Quit  @X03";
constexpr const char* kPromptWithout =
    "                     @X1F  [@X16C@X1F] @X13Continue Search  @X1F[@X16Q@X1F] @X13Quit  "
    "@X03";

void ShowPrompt(int hasAdvert) {
  if (hasAdvert == 1) door::PrintLine(kPromptWithAdvert, 0, 0, 14);
  if (hasAdvert == 0) door::PrintLine(kPromptWithout, 0, 0, 14);
}

// Waits for C, V or Q; carrier checked before every poll.
char PollMatchKey() {
  for (;;) {
    CarrierCheck();
    std::string key = door::GetKey();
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

MatchAction ShowMatch(bbs::BbsRecord* record) {
  for (;;) {
    bbs::DrawRecordScreen(record, CarrierCheck);
    door::NewLines(1);
    ShowPrompt(record->HasAdvert);
    char key = PollMatchKey();
    if (key == 'C') return MatchAction::kContinue;
    if (key == 'Q') return MatchAction::kQuit;
    door::ShowFile(bbs::AdvertName(record->RecordNumber), 0, 1, 1);
  }
}

void CarrierCheck() {
  if (door::Door().BaudRate > 1 && door::PeekKey() == 0) ReturnPath();
}

void ReturnPath() {
  SearchList().Close();
  bbs::DeleteIfExists("End.dat");
  door::NewLines(1);
  door::Door().ExitText1 = "@X0D";
  std::string error;
  bbs::WriteActive("RETURN", &error);
  door::CloseDoor();
}

}  // namespace search
