// The single-key dialogues of the record: maximum baud rate, software and
// the board stats (public, pay, multi node, board type). Each is a table of
// keys and stored values; any other key is ignored without a word.
#ifndef BOARDFOLIO_ADDEDIT_CHOICE_DIALOGUES_H_
#define BOARDFOLIO_ADDEDIT_CHOICE_DIALOGUES_H_

#include <span>
#include <string>

#include "addedit/edit_run.h"

namespace addedit {

struct KeyChoice {
  char key;          // upper case; the lower-case letter chooses it too
  int value;         // stored in an integer field
  const char* text;  // stored in a text field, or nullptr
};

enum class Choice { kBaud, kSoftware, kPublic, kPay, kMultiNode, kBoardType };

std::span<const KeyChoice> ChoicesFor(Choice choice);
// The row a key picks, nullptr for a key that is not offered.
const KeyChoice* FindChoice(std::span<const KeyChoice> choices, const std::string& key);
// Stores a picked row into the working record's field for the dialogue.
void StoreChoice(bbs::BbsRecord& record, Choice choice, const KeyChoice& picked);

// Waits (WaitKey) until one of the offered keys arrives.
const KeyChoice& PollChoice(std::span<const KeyChoice> choices);

// The whole dialogue: title block, current value while editing (baud rate
// and software only), the question, the key, the stored value.
void RunChoiceDialogue(EditRun& run, Choice choice);

}  // namespace addedit

#endif  // BOARDFOLIO_ADDEDIT_CHOICE_DIALOGUES_H_
