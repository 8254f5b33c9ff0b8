// The network editor.
#include "addedit/network_editor.h"

#include "addedit/choice_dialogues.h"
#include "addedit/field_dialogues.h"
#include "addedit/return_path.h"
#include "addedit/title_block.h"
#include "door/output.h"

namespace addedit {
namespace {

using enum door::Colour;

// The value is the slot index, one less than the key: '5' gives slot 4. Q gives -1, which is no
// slot.
constexpr KeyChoice kSlotKeys[] = {{'1', 0, nullptr}, {'2', 1, nullptr}, {'3', 2, nullptr},
                                   {'4', 3, nullptr}, {'5', 4, nullptr}, {'Q', -1, nullptr}};

// Zero bytes (the node numbers of slots the add dialogue left empty) show
// as blanks, as they did on the PC screen.
std::string Shown(std::string_view stored) {
  std::string text(stored);
  for (char& c : text)
    if (c == '\0') c = ' ';
  return text;
}

void ShowSlots(const bbs::BbsRecord& record) {
  TitleBlock();
  door::PrintLine("                       Which Network do you wish to edit?",
                  {.colour = kLightCyan});
  door::NewLines(1);
  for (int n = 0; n < bbs::kNetworkSlots; ++n) {
    door::PrintLine("                   @X0B" + std::to_string(n + 1) + "@X09> ",
                    {.colour = kLightCyan, .newLines = 0});
    door::PrintVerbatim(Shown(record.NetworkName[n].view()), 0, 15);
    door::PrintVerbatim(Shown(record.NodeNumber[n].view()), 1, 15);
  }
  door::NewLines(1);
  door::PrintLine("                           @X0BPress @X09[@X0FQ@X09] @X0Bto end edit mode",
                  {.colour = kLightCyan, .newLines = 0});
}

}  // namespace

// Changes the working record only; nothing here writes it to the list.
void EditNetworkSlot(EditRun& run, int slot) {
  door::ClearScreen();
  NetworkNameDialogue(run, slot);
  // Tested after the dialogue, so it sees the name as it now stands. Without a name the node
  // number is cleared too, so no old number stays behind in an unnamed slot, and its question is
  // skipped.
  if (run.record.NetworkName[slot].IsBlank()) {
    run.record.NetworkName[slot] = "";
    run.record.NodeNumber[slot] = "";
    return;
  }
  NodeNumberDialogue(run, slot);
}

// The slots are drawn anew on every round, so an edit shows at once when its dialogues are done.
void NetworkEditor(EditRun& run) {
  for (;;) {
    ShowSlots(run.record);
    // Ends the call for a remote caller who has gone, before the wait for a key.
    CarrierCheck(run);
    const KeyChoice& picked = PollChoice(kSlotKeys);
    // Q must be caught here, since its -1 would otherwise index the slot arrays.
    if (picked.value < 0) return;
    EditNetworkSlot(run, picked.value);
  }
}

}  // namespace addedit
