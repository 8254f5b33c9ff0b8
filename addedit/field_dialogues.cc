// The field dialogue table and the dialogues built on it.
#include "addedit/field_dialogues.h"

#include <cstring>
#include <utility>

#include "addedit/return_path.h"
#include "addedit/title_block.h"
#include "common/bbs_address.h"
#include "door/door_state.h"
#include "door/input.h"
#include "door/output.h"
#include "door/text.h"

namespace addedit {
namespace {

using enum door::Colour;

// `ref` picks the field out of whatever record it is given, so one constant table serves every run
// without pointing into a record.
struct FieldDialogue {
  Field field;
  const char* prompt;
  int maxLen;
  int colour;
  StoringRule rule;
  FieldRef (*ref)(bbs::BbsRecord&);
};

// The number's length of 14 is not what its prompt accepts: RunFieldDialogue widens that prompt to
// fit an address.
const FieldDialogue kFieldDialogues[] = {
    {Field::kNumber, "What is the BBS number? @X07(@X04XXX@X07)@X04XXX@X07-@X04XXXX @X01:@X07", 14,
     1, StoringRule::kAskAgainWhenBlank, [](bbs::BbsRecord& r) { return FieldRef(r.BbsNumber); }},
    {Field::kName, "What is the BBS name? :@X07", 30, 2, StoringRule::kReturnWhenBlank,
     [](bbs::BbsRecord& r) { return FieldRef(r.BbsName); }},
    {Field::kSysop, "What is the SysOp's name? :@X07", 30, 3, StoringRule::kUnknownWhenBlank,
     [](bbs::BbsRecord& r) { return FieldRef(r.BbsSysop); }},
    {Field::kCoSysop, "What is the Co-SysOp's name? :@X07", 30, 4, StoringRule::kUnknownWhenBlank,
     [](bbs::BbsRecord& r) { return FieldRef(r.BbsCoSysop); }},
    {Field::kLocation, "What City/State is this BBS located? :@X07", 20, 5,
     StoringRule::kKeepWhenEmptyEdit, [](bbs::BbsRecord& r) { return FieldRef(r.Location); }},
    {Field::kHours, "What are the operating hours of this BBS? :@X07", 17, 1,
     StoringRule::kAlwaysStore, [](bbs::BbsRecord& r) { return FieldRef(r.Hours); }},
};

const FieldDialogue& DialogueFor(Field field) {
  for (const FieldDialogue& d : kFieldDialogues)
    if (d.field == field) return d;
  // A field without an entry falls back to the first one, the number, so a new Field needs its own
  // row in the table.
  return kFieldDialogues[0];
}

const char* const kDescriptionPrompts[3] = {"@X0B1@X09>", "@X0B2@X09>", "@X0B3@X09>"};

}  // namespace

// Longer text is cut and shorter text padded with blanks, with no closing zero byte: "Pit" in a
// field of 30 becomes 3 letters and 27 blanks. An empty value blanks the whole field.
void FieldRef::Assign(std::string_view value) const {
  std::size_t n = value.size() < static_cast<std::size_t>(width) ? value.size() : width;
  std::memcpy(data, value.data(), n);
  std::memset(data + n, ' ', width - n);
}

// Only blanks count; a field of zero bytes is not blank by this test.
bool FieldRef::IsBlank() const {
  for (int i = 0; i < width; ++i)
    if (data[i] != ' ') return false;
  return true;
}

// An empty answer and one made of blanks take different paths. While editing, an empty one leaves
// the field alone under every rule but kAlwaysStore. Blanks are stored first and judged
// afterwards, so the old value is already gone when kAskAgain or kReturnPath comes back; under
// kUnknownWhenBlank the field then reads "Unknown".
Outcome StoreAnswer(StoringRule rule, std::string_view answer, bool editing, FieldRef field) {
  bool keepOnEmpty = rule != StoringRule::kAlwaysStore;
  if (answer.empty() && editing && keepOnEmpty) return Outcome::kStored;
  if (answer.empty() && rule == StoringRule::kAskAgainWhenBlank) return Outcome::kAskAgain;
  if (answer.empty() && rule == StoringRule::kReturnWhenBlank) return Outcome::kReturnPath;
  field.Assign(answer);
  if (!field.IsBlank()) return Outcome::kStored;
  switch (rule) {
    case StoringRule::kAskAgainWhenBlank:
      return Outcome::kAskAgain;
    case StoringRule::kReturnWhenBlank:
      return Outcome::kReturnPath;
    case StoringRule::kUnknownWhenBlank:
      field.Assign("Unknown");
      return Outcome::kStored;
    default:
      return Outcome::kStored;
  }
}

// Control codes 0 to 31 and 127 are refused while this object lives; codes from 128 up keep the
// setting they had. The destructor puts the saved set back on every way out of the scope, so the
// narrower set does not reach later prompts.
PrintableKeysOnly::PrintableKeysOnly() : saved_(door::Door().AllowedKeys) {
  std::bitset<256>& keys = door::Door().AllowedKeys;
  for (int c = 0; c < 32; ++c) keys.reset(c);
  keys.reset(127);
}

PrintableKeysOnly::~PrintableKeysOnly() {
  door::Door().AllowedKeys = saved_;
}

std::string AskLine(std::string_view prompt, int maxLen, int colour) {
  // The guard must be a named object: a temporary would restore the keys before InputLine runs.
  PrintableKeysOnly guard;
  door::InputLine(prompt, 0, maxLen, colour);
  return door::Door().InputText;
}

void ShowCurrentValue(std::string_view value) {
  std::string trimmed = door::TrimText(value);
  door::CenterVerbatim(trimmed);
  door::PrintVerbatim(trimmed, 1, 15);
  door::NewLines(1);
}

namespace {

// A board needs a telephone number only while it has no internet address;
// while adding, the address is asked right after the number.
StoringRule RuleFor(const EditRun& run, const FieldDialogue& d) {
  if (d.field != Field::kNumber) return d.rule;
  // Without this a board reached only by internet could never get past the number prompt.
  if (run.mode == EditMode::kAdding || bbs::HasAddress(run.record))
    return StoringRule::kBlankAllowed;
  return d.rule;
}

// A word under the answer, then the wait for a key.
void Complain(std::string_view text) {
  door::NewLines(1);
  door::PrintVerbatim(text, 1, 12);
  door::NewLines(1);
  door::PrintText("@WAIT@", 0);
}

}  // namespace

// A name needs both a letter and a dot: "bbs.example.net" is an address, while "1-800-CALL-ME" has
// no dot and "217.555.0100" no letter, so both stay numbers. With "://" no further test is made.
bool IsPlainlyAddress(std::string_view answer) {
  if (answer.find("://") != std::string_view::npos) return true;
  bool letter = false;
  for (char c : answer) letter = letter || (door::UpperChar(c) >= 'A' && door::UpperChar(c) <= 'Z');
  return letter && answer.find('.') != std::string_view::npos;
}

bool RunFieldDialogue(EditRun& run, Field field, std::string* answer) {
  const FieldDialogue& d = DialogueFor(field);
  const bool editing = run.mode == EditMode::kEditing;
  // The number prompt takes an address typed there whole.
  const int maxLen = field == Field::kNumber ? bbs::kAddressWidth : d.maxLen;
  for (;;) {
    TitleBlock();
    if (editing) ShowCurrentValue(d.ref(run.record).Str());
    std::string typed = AskLine(d.prompt, maxLen, d.colour);
    // This comes before StoreAnswer, which would cut the address to the 14 characters of the
    // number field. The number is blanked and the address goes back through `answer`, for the
    // caller to take to the address prompt.
    if (field == Field::kNumber && IsPlainlyAddress(typed)) {
      d.ref(run.record).Assign("");
      if (answer != nullptr) *answer = typed;
      return true;
    }
    switch (StoreAnswer(RuleFor(run, d), typed, editing, d.ref(run.record))) {
      case Outcome::kStored:
        if (answer != nullptr) *answer = typed;
        return true;
      case Outcome::kReturnPath:
        return false;
      case Outcome::kAskAgain:
        // The break leaves only the switch, so the loop shows the prompt again.
        break;
    }
  }
}

bool AddressDialogue(EditRun& run, bool haveNumber, const std::string& suggested) {
  // An address typed at the number prompt is shown as the value Enter keeps.
  std::string offered = door::TrimText(suggested);
  for (;;) {
    TitleBlock();
    if (run.mode == EditMode::kEditing || !offered.empty())
      ShowCurrentValue(offered.empty() ? bbs::AddressText(run.record) : offered);
    std::string answer = door::TrimText(AskLine(kAddressPrompt, bbs::kAddressWidth, 3));
    if (answer.empty()) answer = offered;
    // The record is untouched on this way out, and the caller decides whether to ask again or
    // restore the number.
    if (answer.empty() && !haveNumber) {
      Complain("A board needs a telephone number or an internet address.");
      return false;
    }
    bbs::InternetAddress address;
    std::string error;
    if (!answer.empty() && !bbs::ParseAddress(answer, &address, &error)) {
      Complain(error);
      // The refused suggestion is dropped, or Enter would offer it again and bring the same error
      // each time.
      offered.clear();
      continue;
    }
    // An empty answer gets here only when the board has a number, and it is passed on like any
    // other.
    bbs::SetAddress(run.record, answer);
    return true;
  }
}

bool NumberDialogue(EditRun& run, std::string* typedNumber, bool askAddress) {
  door::ClearScreen();
  // The result can be ignored, since neither rule used for the number leads to the return path.
  RunFieldDialogue(run, Field::kNumber, typedNumber);
  std::string typedAddress;
  // The typed number is emptied as the address is taken out, so the duplicate check does not
  // search for an address among the numbers.
  if (IsPlainlyAddress(*typedNumber)) typedAddress = std::exchange(*typedNumber, "");
  if (typedAddress.empty() && !askAddress) return true;
  door::ClearScreen();
  return AddressDialogue(run, !run.record.BbsNumber.IsBlank(), typedAddress);
}

// Slots count from 0 but are shown from 1, so slot 1 asks for "Network #2".
std::string NetworkPrompt(int slot) {
  if (slot == 0) return "Network #1 Name? (Enter=None) :@X07 ";
  return "Network #" + std::to_string(slot + 1) + " Name? (Enter=None):@X07";
}

// An empty answer is stored too, also while editing, and so removes the network's name. The slot
// is not checked here.
void NetworkNameDialogue(EditRun& run, int slot) {
  TitleBlock();
  run.record.NetworkName[slot] = AskLine(NetworkPrompt(slot), 20, slot == 0 ? 9 : 10);
}

void NodeNumberDialogue(EditRun& run, int slot) {
  run.record.NodeNumber[slot] = AskLine("Node Number :@X07", 20, 15);
}

void DescriptionDialogue(EditRun& run) {
  TitleBlock();
  if (run.mode == EditMode::kEditing) {
    for (const auto& line : run.record.Description) door::PrintVerbatim(line.view(), 1, 15);
    door::NewLines(1);
  }
  door::PrintLine(
      "             Enter a 3 line description of this BBS (@X0BDoes not wrap@X09):@X07",
      {.colour = kLightBlue});
  door::NewLines(1);
  // All three lines are asked and stored each time, so Enter empties a line instead of keeping its
  // old text. The two columns of the prompt and 77 typed characters fill 79 columns.
  for (int i = 0; i < 3; ++i) run.record.Description[i] = AskLine(kDescriptionPrompts[i], 77, 15);
}

}  // namespace addedit
