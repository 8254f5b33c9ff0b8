// The typed-text dialogues of the record: one table row per field (prompt,
// length, colour, storing rule) shared by the add dialogue and the edit
// menu, the network-slot and description dialogues, and the line input
// that keeps control characters out of every record field.
#ifndef BOARDFOLIO_ADDEDIT_FIELD_DIALOGUES_H_
#define BOARDFOLIO_ADDEDIT_FIELD_DIALOGUES_H_

#include <bitset>
#include <string>
#include <string_view>

#include "addedit/edit_run.h"
#include "common/bbs_record.h"

namespace addedit {

// A text field of a record seen through its bytes and width.
struct FieldRef {
  char* data;
  int width;

  template <int N>
  FieldRef(bbs::FixedText<N>& field) : data(field.data), width(N) {}
  void Assign(std::string_view value) const;
  bool IsBlank() const;
  std::string Str() const { return std::string(data, width); }
};

enum class Field { kNumber, kName, kSysop, kCoSysop, kLocation, kHours };

// What an answer does to its field.
enum class StoringRule {
  kAskAgainWhenBlank,  // board number of a board without an internet address
  kBlankAllowed,       // board number while adding, or of a board with an address
  kReturnWhenBlank,    // board name
  kUnknownWhenBlank,   // SysOp and Co-SysOp
  kKeepWhenEmptyEdit,  // location
  kAlwaysStore,        // hours
};

enum class Outcome { kStored, kAskAgain, kReturnPath };

// Applies an answer to a field by the rule; `editing` is the edit flag.
Outcome StoreAnswer(StoringRule rule, std::string_view answer, bool editing, FieldRef field);

// AllowedKeys without the control characters (0-31, 127), restored when
// the guard goes.
class PrintableKeysOnly {
 public:
  PrintableKeysOnly();
  ~PrintableKeysOnly();
  PrintableKeysOnly(const PrintableKeysOnly&) = delete;
  PrintableKeysOnly& operator=(const PrintableKeysOnly&) = delete;

 private:
  std::bitset<256> saved_;
};
// InputLine under PrintableKeysOnly; the answer is returned and left in
// InputText.
std::string AskLine(std::string_view prompt, int maxLen, int colour);

// The current value of a field, trimmed, centred, in colour 15, then a
// blank line. Shown by the edit-mode dialogues.
void ShowCurrentValue(std::string_view value);

// One typed-text dialogue: title block, current value while editing, the
// prompt, the storing rule. kAskAgain is handled here; kReturnPath gives
// false, for the return path. *answer, when given, is the raw answer.
bool RunFieldDialogue(EditRun& run, Field field, std::string* answer = nullptr);

// The internet address: an empty answer leaves the board without one, a bad
// address is shown with what is wrong and asked again. Returns false, with
// a word to the caller, when the board would be left with neither a
// telephone number (haveNumber) nor an address.
bool AddressDialogue(EditRun& run, bool haveNumber, const std::string& suggested = "");

// An answer to "What is the BBS number?" that is plainly an internet
// address: it has a scheme ("telnet://"), or letters and a dot. Such an
// answer goes to the address prompt (shown there for the caller to confirm
// or change) and the number stays empty.
bool IsPlainlyAddress(std::string_view answer);

// The number prompt on a cleared screen; *typedNumber is its answer, ""
// when that was plainly an address and moved to the address prompt. The
// address prompt follows then, or always with askAddress. Returns false as
// AddressDialogue does.
bool NumberDialogue(EditRun& run, std::string* typedNumber, bool askAddress);
inline constexpr const char* kAddressPrompt =
    "What is the BBS internet address? (Enter=None) :@X07";

// Network slot n (0-4) name and node number, and the description.
void NetworkNameDialogue(EditRun& run, int slot);
void NodeNumberDialogue(EditRun& run, int slot);
void DescriptionDialogue(EditRun& run);

// The network-name prompt for slot n (0-4).
std::string NetworkPrompt(int slot);

}  // namespace addedit

#endif  // BOARDFOLIO_ADDEDIT_FIELD_DIALOGUES_H_
