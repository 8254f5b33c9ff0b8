/*
 * Draws the search program's screens and turns the caller's answers into a Criterion. AskCriterion
 * clears the criterion, draws the title and branches on the kind of question; its helpers fill in
 * either the search text or the pair of stat offset and value. The menu and the messages draw
 * through the ScreenWriter they are given, so a test can capture them, while the questions print
 * straight to the door and wait there for keys.
 */
#include "search/search_screens.h"

#include <array>
#include <cstddef>
#include <string>

#include "common/board_choices.h"
#include "common/frame.h"
#include "common/key_wait.h"
#include "common/title_block.h"
#include "door/cp437.h"
#include "door/door_clock.h"
#include "door/door_state.h"
#include "door/input.h"
#include "door/output.h"

namespace search {
namespace {

using enum door::Colour;

using door::NewLines;
using door::PrintLine;
using door::glyph::kLowerHalf;
using door::glyph::kUpperHalf;

void Line(const std::string& text, door::Colour colour) {
  PrintLine(text, {.colour = colour});
}

// Typed text: the prompt in colour 10, no new line after it, 30 at most.
std::string Typed(const char* prompt) {
  // The answer comes back through the door's state and not as a return value, so it is read right
  // after the call.
  door::InputLine(prompt, 0, 30, 10);
  return door::Door().InputText;
}

void ShowChoices(std::span<const bbs::BoardChoice> choices, const char* keyCode, int indent,
                 int columns) {
  for (const std::string& line : bbs::ChoiceMenuLines(choices, keyCode, indent, columns, 30))
    Line(line, kWhite);
}

// A menu pick with a stored text settles the search at once; only the typed answer can be empty
// and so give false.
bool AskSoftware(Criterion* criterion) {
  Line("Which BBS Software do you wish to search for:", kLightGreen);
  NewLines(1);
  const auto choices = bbs::SoftwareChoices();
  ShowChoices(choices, "@X06", 12, 2);
  // Keys and lookup come from the same choices, which is what lets the result be used without a
  // null test.
  const bbs::BoardChoice* picked =
      bbs::FindBoardChoice(choices, bbs::WaitForOneOf(bbs::ChoiceKeys(choices)));
  // A null stored text marks the entry whose name the caller has to type.
  if (picked->stored) {
    criterion->text = picked->stored;
    return true;
  }
  NewLines(1);
  criterion->text = Typed("What type Software do you wish to search on?:");
  return !criterion->text.empty();
}

// The search text is the rate as MaxBaud stores it, without the point.
bool AskBaudRate(Criterion* criterion) {
  Line("                  What is the baudrate you wish to search for? :@X07", kBrown);
  NewLines(1);
  const auto choices = bbs::BaudChoices();
  ShowChoices(choices, "@X0E", 34, 1);
  // Here stored is assigned without a test, so each baud choice must carry a text: a std::string
  // cannot be assigned from a null pointer.
  criterion->text =
      bbs::FindBoardChoice(choices, bbs::WaitForOneOf(bbs::ChoiceKeys(choices)))->stored;
  return true;
}

// Record offsets of the four board flags.
constexpr int kAccessKind = offsetof(bbs::BbsRecord, AccessKind);
constexpr int kCostKind = offsetof(bbs::BbsRecord, CostKind);
constexpr int kAudienceKind = offsetof(bbs::BbsRecord, AudienceKind);
constexpr int kNodeKind = offsetof(bbs::BbsRecord, NodeKind);

// One yes/no question of the stats menu, with the record field it is about and the flag value each
// answer searches for.
struct YesNoStat {
  const char* question;
  door::Colour colour;
  int offset;
  int yesValue;
  int noValue;
};

// The rows stand in the order of menu keys 1 to 3, which index them. Yes is not the same value
// throughout: 'Y' to Public looks for AccessKind 1, while 'Y' to Pay looks for CostKind 2 and 'N'
// for CostKind 1.
constexpr std::array<YesNoStat, 3> kYesNoStats = {{
    {"Search for a Public BBS? (Y/N) :", kBlue, kAccessKind, 1, 2},
    {"Search for a Pay BBS? (Y/N) :", kGreen, kCostKind, 2, 1},
    {"Search for a Multi Node BBS? (Y/N)", kBlue, kNodeKind, 2, 1},
}};

bool AskStats(Criterion* criterion) {
  Line("                  What Stat Do you wish to Search By??? :@X07", kYellow);
  NewLines(1);
  const std::string indent(28, ' ');
  for (const char* label : {"1@X09]@X05 Public/Private", "2@X09]@X05 Pay/NonPay",
                            "3@X09]@X05 Single/Multi node", "4@X09]@X05 Family/Adult"})
    Line(indent + "@X09[@X0E" + label, kWhite);
  NewLines(1);
  char choice = bbs::WaitForOneOf("1234");
  // Key 4 is kept out because the table has three rows; '2' - '1' gives 1, the Pay row.
  if (choice != '4') {
    const YesNoStat& stat = kYesNoStats[static_cast<std::size_t>(choice - '1')];
    Line(stat.question, stat.colour);
    criterion->statOffset = stat.offset;
    criterion->statValue = bbs::WaitForOneOf("YN") == 'Y' ? stat.yesValue : stat.noValue;
    return true;
  }
  Line("                 What type of Board do you wish to search for?", kYellow);
  NewLines(1);
  Line(
      "               @X09[@X061@X09]@X05 Family  @X09[@X062@X09] @X05Some Adult Areas  "
      "@X09[@X063@X09] @X05Adult Only",
      kWhite);
  criterion->statOffset = kAudienceKind;
  // The digit pressed is itself the flag value, so '3' - '0' searches for AudienceKind 3, adult
  // only.
  criterion->statValue = bbs::WaitForOneOf("123") - '0';
  return true;
}

}  // namespace

void TitleBlock() {
  TitleBlock(bbs::DoorWriter());
}

void TitleBlock(bbs::ScreenWriter& out) {
  bbs::DrawTitleBlock(out, bbs::ToolBanner());
  out.NewLines(1);
}

void DrawSearchMenu(bbs::ScreenWriter& out, int minutesLeft) {
  const std::string shade(1, kLowerHalf);
  // The shadow under a row of three buttons. The runs of 19, 18 and 19 equal the button widths,
  // and the extra blank after the colour code shifts them one column right; a changed label width
  // has to be matched here.
  const std::string shadow = "         @X08 " + bbs::Repeat(kUpperHalf, 19) + "    " +
                             bbs::Repeat(kUpperHalf, 18) + "    " + bbs::Repeat(kUpperHalf, 19);
  TitleBlock(out);
  out.Line("                         @X1B" +
               bbs::ShadeFrame({.light = 3, .medium = 3, .dark = 2}, " Search Menu ") + "@X08" +
               shade,
           kLightGreen);
  // Starts at column offset 26, one further right than the title frame above it, to look like a
  // shadow.
  out.Line(std::string(26, ' ') + bbs::Repeat(kUpperHalf, 29), kDarkGray);
  out.NewLines(1);
  out.NewLines(1);
  out.Line("         @X1F[A] Board Name     @X08" + shade + "   @X1F[B] SysOp Name    @X08" +
               shade + "   @X1F[C] Co-SysOp Name  @X08" + shade,
           kLightBlue);
  out.Line(shadow, kDarkGray);
  out.Line("         @X1F[D] Board Number   @X08" + shade + "   @X1F[E] Location      @X08" +
               shade + "   @X1F[F] Board Software @X08" + shade,
           kWhite);
  out.Line(shadow, kDarkGray);
  out.Line("         @X1F[G] Baud Rate      @X08" + shade + "   @X1F[H] Board Hours   @X08" +
               shade + "   @X1F[I] Board Stats    @X08" + shade,
           kWhite);
  out.Line(shadow, kDarkGray);
  out.Line("         @X1F[J] Internet Addr  @X08" + shade, kWhite);
  // The last row has a single button, so it gets a shadow of its own and not the three-part one.
  out.Line("         @X08 " + bbs::Repeat(kUpperHalf, 19), kDarkGray);
  out.NewLines(1);
  out.Line("                              @X09[@X0EQ@X09] @X03Quit Search Menu", kWhite, 0);
  out.NewLines(4);
  // The prompt has to stay the last thing drawn, as the menu's test compares the end of the output
  // with it.
  out.Line(bbs::ChoicePrompt(minutesLeft), kRed, 0);
}

bool AskCriterion(const SearchKind& kind, Criterion* criterion) {
  *criterion = Criterion{};
  // Only the pointer is kept, so the kind must outlive the criterion; the session reads it again
  // for the end message once the scan is over.
  criterion->kind = &kind;
  TitleBlock();
  NewLines(1);
  switch (kind.ask) {
    case Ask::kTyped:
      criterion->text = Typed(kind.prompt);
      return !criterion->text.empty();
    case Ask::kSoftware:
      return AskSoftware(criterion);
    case Ask::kBaudRate:
      return AskBaudRate(criterion);
    case Ask::kStats:
      return AskStats(criterion);
  }
  // Each Ask value returns above, so this is reached only by a value outside the enum.
  return false;
}

void EndMessage(bbs::ScreenWriter& out, const SearchKind& kind) {
  TitleBlock(out);
  out.NewLines(3);
  out.Line(kind.endMessage, kLightGreen);
  out.NewLines(3);
  out.Text("@WAIT@", 0);
}

// The session shows this after the search question has been answered, when the list held no
// records, and then leaves the program.
void EmptyListMessage(bbs::ScreenWriter& out) {
  TitleBlock(out);
  out.NewLines(3);
  out.Line("                There are no Accounts to Search at this time...", kLightCyan);
  out.NewLines(2);
  out.Text("@WAIT@", 0);
}

}  // namespace search
