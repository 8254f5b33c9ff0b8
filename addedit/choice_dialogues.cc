// The choice tables and their screens.
#include "addedit/choice_dialogues.h"

#include <cctype>

#include "addedit/field_dialogues.h"
#include "addedit/title_block.h"
#include "door/input.h"
#include "door/output.h"
#include "door/wait_key.h"

namespace addedit {
namespace {

constexpr KeyChoice kBaud[] = {{'1', 0, "300"},  {'2', 0, "1200"}, {'3', 0, "2400"},
                               {'4', 0, "4800"}, {'5', 0, "9600"}, {'6', 0, "14400"},
                               {'7', 0, "28800"}};
// Key 5 stores nothing itself: it asks for the name.
constexpr KeyChoice kSoftware[] = {{'1', 0, "RemoteAccess 2.xx"},
                                   {'2', 0, "Renegade"},
                                   {'3', 0, "Wildcat"},
                                   {'4', 0, "Spitfire"},
                                   {'5', 0, nullptr}};
constexpr KeyChoice kPublic[] = {{'Y', 1, nullptr}, {'N', 2, nullptr}};
constexpr KeyChoice kNoIsOne[] = {{'N', 1, nullptr}, {'Y', 2, nullptr}};
constexpr KeyChoice kBoardType[] = {{'1', 1, nullptr}, {'2', 2, nullptr}, {'3', 3, nullptr}};

const char* const kBaudLines[] = {
    "@X09[@X061@X09]@X05 300",    "@X09[@X062@X09]@X05 1200", "@X09[@X063@X09]@X05 2400",
    "@X09[@X064@X09]@X05 4800",   "@X09[@X065@X09]@X05 9600", "@X09[@X066@X09]@X05 14.400",
    "@X09[@X067@X09]@X05 28.800",
};
const char* const kSoftwareLines[] = {
    "@X09[@X061@X09]@X05 RemoteAccess 2.xx",
    "@X09[@X062@X09]@X05 Renegade",
    "@X09[@X063@X09]@X05 Wildcat",
    "@X09[@X064@X09]@X05 Spitfire",
    "@X09[@X065@X09]@X05 Other",
};

template <std::size_t N>
void ShowMenu(const char* question, int colour, const char* const (&lines)[N], int indent) {
  door::PrintLine(question, 0, 1, colour);
  door::NewLines(1);
  for (const char* line : lines) door::PrintLine(std::string(indent, ' ') + line, 0, 1, 15);
}

void AskQuestion(Choice choice) {
  switch (choice) {
    case Choice::kBaud:
      ShowMenu("                  What is the max baudrate of this BBS? :@X07", 6, kBaudLines, 34);
      break;
    case Choice::kSoftware:
      ShowMenu("                  What BBS Software does this board run?", 7, kSoftwareLines, 29);
      break;
    case Choice::kPublic:
      door::PrintLine("Is this a Public BBS? (Y/N) :", 0, 0, 1);
      break;
    case Choice::kPay:
      door::PrintLine("Is this a Pay BBS? (Y/N) :", 0, 0, 2);
      break;
    case Choice::kMultiNode:
      door::PrintLine("Is this a Multi Node BBS? (Y/N)", 0, 0, 1);
      break;
    case Choice::kBoardType:
      door::PrintLine("                        What type of Board is this?", 0, 1, 14);
      door::NewLines(1);
      door::PrintLine(
          "            @X09[@X061@X09]@X05 Family  @X09[@X062@X09] @X05Some Adult Areas  "
          "@X09[@X063@X09] @X05Adult Only",
          0, 0, 15);
      break;
  }
}

}  // namespace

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
  if (key.size() != 1) return nullptr;
  char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
  for (const KeyChoice& c : choices)
    if (c.key == upper) return &c;
  return nullptr;
}

void StoreChoice(bbs::BbsRecord& record, Choice choice, const KeyChoice& picked) {
  switch (choice) {
    case Choice::kBaud:
      record.MaxBaud = picked.text;
      break;
    case Choice::kSoftware:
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

const KeyChoice& PollChoice(std::span<const KeyChoice> choices) {
  for (;;) {
    const KeyChoice* picked = FindChoice(choices, door::WaitKey());
    if (picked) return *picked;
  }
}

void RunChoiceDialogue(EditRun& run, Choice choice) {
  TitleBlock();
  if (run.editFlag == 1 && choice == Choice::kBaud) ShowCurrentValue(run.record.MaxBaud.view());
  if (run.editFlag == 1 && choice == Choice::kSoftware)
    ShowCurrentValue(run.record.Software.view());
  AskQuestion(choice);
  const KeyChoice& picked = PollChoice(ChoicesFor(choice));
  StoreChoice(run.record, choice, picked);
  if (choice == Choice::kSoftware && !picked.text) {
    door::NewLines(1);
    run.record.Software = AskLine("What type Software is run?:", 30, 10);
  }
}

}  // namespace addedit
