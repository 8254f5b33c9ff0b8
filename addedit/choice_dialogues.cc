// The choice tables and their screens.
#include "addedit/choice_dialogues.h"

#include <vector>

#include "addedit/field_dialogues.h"
#include "addedit/title_block.h"
#include "common/board_choices.h"
#include "door/input.h"
#include "door/output.h"
#include "door/text.h"
#include "door/wait_key.h"

namespace addedit {
namespace {

using enum door::Colour;

// The speed and software rows come from the menus the search program shows
// too; "Other" (no stored text) asks for the name.
std::vector<KeyChoice> FromBoardChoices(std::span<const bbs::BoardChoice> choices) {
  // The value stays 0 because StoreChoice uses only the text for these two dialogues. Each row
  // keeps the pointer, not a copy of the text.
  std::vector<KeyChoice> rows;
  for (const bbs::BoardChoice& c : choices) rows.push_back({c.key, 0, c.stored});
  return rows;
}
// Both vectors are built once at start-up and not changed afterwards, so the spans and row
// references handed out below stay valid while the program runs.
const std::vector<KeyChoice> kBaud = FromBoardChoices(bbs::BaudChoices());
const std::vector<KeyChoice> kSoftware = FromBoardChoices(bbs::SoftwareChoices());
// Yes is 1 here but 2 in kNoIsOne, so the two tables can't be swapped: a Y would then be stored as
// the opposite answer.
constexpr KeyChoice kPublic[] = {{'Y', 1, nullptr}, {'N', 2, nullptr}};
constexpr KeyChoice kNoIsOne[] = {{'N', 1, nullptr}, {'Y', 2, nullptr}};
constexpr KeyChoice kBoardType[] = {{'1', 1, nullptr}, {'2', 2, nullptr}, {'3', 3, nullptr}};

void ShowMenu(const char* question, int colour, const std::vector<std::string>& lines) {
  door::PrintLine(question, 0, 1, colour);
  door::NewLines(1);
  for (const std::string& line : lines) door::PrintLine(line, {.colour = kWhite});
}

// Only draws the question; PollChoice reads the key. The speed and software menus come from the
// same lists as their key tables, so the two agree. The other questions spell out their keys by
// hand and must be kept in step with the tables above.
void AskQuestion(Choice choice) {
  switch (choice) {
    case Choice::kBaud:
      ShowMenu("                  What is the max baudrate of this BBS? :@X07", 6,
               bbs::ChoiceMenuLines(bbs::BaudChoices(), "@X06", 34, 1, 0));
      break;
    case Choice::kSoftware:
      ShowMenu("                  What BBS Software does this board run?", 7,
               bbs::ChoiceMenuLines(bbs::SoftwareChoices(), "@X06", 12, 2, 30));
      break;
    case Choice::kPublic:
      door::PrintLine("Is this a Public BBS? (Y/N) :", {.colour = kBlue, .newLines = 0});
      break;
    case Choice::kPay:
      door::PrintLine("Is this a Pay BBS? (Y/N) :", {.colour = kGreen, .newLines = 0});
      break;
    case Choice::kMultiNode:
      door::PrintLine("Is this a Multi Node BBS? (Y/N)", {.colour = kBlue, .newLines = 0});
      break;
    case Choice::kBoardType:
      door::PrintLine("                        What type of Board is this?", {.colour = kYellow});
      door::NewLines(1);
      // A colour code takes two digits after @X, so "@X061" is colour 06 followed by the key 1
      // that the caller sees.
      door::PrintLine(
          "            @X09[@X061@X09]@X05 Family  @X09[@X062@X09] @X05Some Adult Areas  "
          "@X09[@X063@X09] @X05Adult Only",
          {.colour = kWhite, .newLines = 0});
      break;
  }
}

}  // namespace

// The span doesn't own its rows; it points into the tables above. The default case serves kPay and
// kMultiNode, and a Choice added later would also get the kNoIsOne rows unless it has a case of
// its own.
std::span<const KeyChoice> ChoicesFor(Choice choice) {
  switch (choice) {
    case Choice::kBaud:
      return kBaud;
    case Choice::kSoftware:
      return kSoftware;
    case Choice::kPublic:
      return kPublic;
    case Choice::kBoardType:
      return kBoardType;
    default:
      return kNoIsOne;
  }
}

const KeyChoice* FindChoice(std::span<const KeyChoice> choices, const std::string& key) {
  // An empty key or one of several characters matches no row, so PollChoice goes on waiting.
  if (key.size() != 1) return nullptr;
  char upper = door::UpperChar(key[0]);
  for (const KeyChoice& c : choices)
    if (c.key == upper) return &c;
  return nullptr;
}

// Speed and software take the row's text, the other four its integer. For example, Y to the pay
// question picks {'Y', 2} and sets CostKind to 2.
void StoreChoice(bbs::BbsRecord& record, Choice choice, const KeyChoice& picked) {
  switch (choice) {
    case Choice::kBaud:
      record.MaxBaud = picked.text;
      break;
    case Choice::kSoftware:
      // A row without text leaves Software as it was; RunChoiceDialogue then fills it from the
      // typed name.
      if (picked.text) record.Software = picked.text;
      break;
    case Choice::kPublic:
      record.AccessKind = picked.value;
      break;
    case Choice::kPay:
      record.CostKind = picked.value;
      break;
    case Choice::kMultiNode:
      record.NodeKind = picked.value;
      break;
    case Choice::kBoardType:
      record.AudienceKind = picked.value;
      break;
  }
}

// The result refers to a row inside the caller's table, so that table must outlive the use of it.
const KeyChoice& PollChoice(std::span<const KeyChoice> choices) {
  for (;;) {
    const KeyChoice* picked = FindChoice(choices, door::WaitKey());
    if (picked) return *picked;
  }
}

void RunChoiceDialogue(EditRun& run, Choice choice) {
  TitleBlock();
  // The current value goes between the title block and the question, and only while editing; a
  // board being added has no earlier answer to show.
  if (run.mode == EditMode::kEditing && choice == Choice::kBaud)
    ShowCurrentValue(run.record.MaxBaud.view());
  if (run.mode == EditMode::kEditing && choice == Choice::kSoftware)
    ShowCurrentValue(run.record.Software.view());
  AskQuestion(choice);
  const KeyChoice& picked = PollChoice(ChoicesFor(choice));
  StoreChoice(run.record, choice, picked);
  // This has to follow StoreChoice, which skips the row without text. The typed name, of up to 30
  // characters, then replaces the old one.
  if (choice == Choice::kSoftware && !picked.text) {
    door::NewLines(1);
    run.record.Software = AskLine("What type Software is run?:", 30, 10);
  }
}

}  // namespace addedit
