// The edit entry, the edit menu and the save.
#include "addedit/edit_menu.h"

#include "addedit/advert_upload.h"
#include "addedit/choice_dialogues.h"
#include "addedit/duplicate_check.h"
#include "addedit/field_dialogues.h"
#include "addedit/network_editor.h"
#include "addedit/return_path.h"
#include "addedit/review_screen.h"
#include "addedit/title_block.h"
#include "common/board_rights.h"
#include "common/frame.h"
#include "common/list_lock.h"
#include "common/screen_writer.h"
#include "door/cp437.h"
#include "door/door_clock.h"
#include "door/door_state.h"
#include "door/file_lock.h"
#include "door/input.h"
#include "door/output.h"
#include "door/text.h"
#include "door/wait_key.h"

namespace addedit {
namespace {

using enum door::Colour;

using door::glyph::kFullBlock;
using door::glyph::kLowerHalf;
using door::glyph::kUpperHalf;

// What the menu does after a key: wait for the next key, start over from
// its first step, or leave for the upload offer or the return path.
enum class After { kNextKey, kRestart, kUploadOffer, kReturn };

// StoreAnswer asks for the return path only under kReturnWhenBlank, the rule of the name, so the
// sysop, co-sysop, location and hours keys come back with kNextKey.
After RunField(EditRun& run, Field field) {
  door::ClearScreen();
  return RunFieldDialogue(run, field) ? After::kNextKey : After::kReturn;
}

// A new name that another listed board has is refused as the add refuses
// it, and the old name stays; the save checks once more under the lock.
After Rename(EditRun& run) {
  // The dialogue writes straight into the working record, so the old name must be copied before it
  // runs.
  const bbs::FixedText<30> before = run.record.BbsName;
  RunField(run, Field::kName);
  std::string error;
  door::FileLock lock;
  if (!bbs::LockList(door::LockKind::kShared, &lock, &error)) return After::kNextKey;
  OpenList(run);
  // The board's place is looked up again because the list was unlocked since it was opened. The
  // name check has to pass over the caller's own board: renaming "Starbase BBS" to "Starbase"
  // would otherwise match the name still stored in the list. A negative result skips the check.
  const long own = bbs::FindOpenedBoard(run.list, run.opened, &error);
  const bool taken =
      own >= 0 && RenamedOntoAnother(run.list, run.record, run.opened.original, own, &error);
  // The list is closed and the lock given up before any message or wait for a key, so a caller who
  // reads slowly does not hold up other users of the list.
  run.list.Close();
  lock.Release();
  if (!error.empty()) StopWithError(error);
  if (!taken) return After::kNextKey;
  run.record.BbsName = before;
  TitleBlock();
  door::NewLines(2);
  door::PrintLine(kAlreadyListedText, {.colour = kLightCyan});
  door::NewLines(2);
  door::PrintText("@WAIT@", 1);
  return After::kRestart;
}

After RunChoice(EditRun& run, Choice choice) {
  door::ClearScreen();
  RunChoiceDialogue(run, choice);
  return After::kNextKey;
}

// The four questions follow each other without the menu in between, which is drawn again once
// after the last.
After BoardStats(EditRun& run) {
  for (Choice c : {Choice::kPublic, Choice::kPay, Choice::kMultiNode, Choice::kBoardType})
    RunChoice(run, c);
  return After::kNextKey;
}

After Description(EditRun& run) {
  door::ClearScreen();
  DescriptionDialogue(run);
  return After::kNextKey;
}

// An address typed as the number moves to the address prompt; a board that
// would be left with neither keeps the number it had.
After Number(EditRun& run) {
  const bbs::FixedText<14> before = run.record.BbsNumber;
  std::string typed;
  // An address typed here has already blanked the number when the address prompt comes up. If that
  // address does not parse and the caller then just presses Enter, the dialogue returns false and
  // the old number is put back.
  if (!NumberDialogue(run, &typed, false)) run.record.BbsNumber = before;
  return After::kNextKey;
}

// Asked again until the board keeps a number or an address.
After Address(EditRun& run) {
  do door::ClearScreen();
  while (!AddressDialogue(run, !run.record.BbsNumber.IsBlank()));
  return After::kNextKey;
}

After Networks(EditRun& run) {
  door::ClearScreen();
  NetworkEditor(run);
  return After::kRestart;
}

After View(EditRun& run) {
  ShowRecord(run);
  return After::kNextKey;
}

void DisabledMessage() {
  TitleBlock();
  door::NewLines(1);
  door::PrintLine("                   Sorry your SysOp has disabled this option",
                  {.colour = kLightGreen});
  door::NewLines(3);
  door::PrintText("@WAIT@", 0);
}

// Unlike the add dialogue, the menu compares the switch exactly.
After Upload(EditRun& run) {
  // A switch that is neither "YES" nor "NO", such as "yes" or an empty one, makes the key do
  // nothing, and the menu on the screen stays as it is.
  if (run.advertSwitch == "YES") return After::kUploadOffer;
  if (run.advertSwitch == "NO") {
    DisabledMessage();
    return After::kRestart;
  }
  return After::kNextKey;
}

// The save, then the return path either way.
After Save(EditRun& run) {
  // The change is logged only after the record has been written, so a failed save leaves no log
  // entry from here.
  if (WriteWorkingRecord(run)) LogChange(run, bbs::Change::kEdit);
  return After::kReturn;
}

// The action is a plain function pointer, so the table's lambdas may not capture anything; what
// they need comes through the run.
struct MenuKey {
  char key;
  After (*action)(EditRun&);
};

// The keys must be upper case, because FindKey raises the typed key before it compares.
// DrawEditMenu spells out its own labels, so a key added or moved here must be changed there too.
const MenuKey kMenuKeys[] = {
    {'A', Rename},
    {'B', [](EditRun& r) { return RunField(r, Field::kSysop); }},
    {'C', [](EditRun& r) { return RunField(r, Field::kCoSysop); }},
    {'D', Number},
    {'E', [](EditRun& r) { return RunField(r, Field::kLocation); }},
    {'F', [](EditRun& r) { return RunChoice(r, Choice::kSoftware); }},
    {'G', [](EditRun& r) { return RunChoice(r, Choice::kBaud); }},
    {'H', [](EditRun& r) { return RunField(r, Field::kHours); }},
    {'I', Networks},
    {'J', BoardStats},
    {'K', Description},
    {'L', Address},
    {'V', View},
    {'U', Upload},
    {'Q', Save},
};

// An empty key and one of several characters match nothing, and the menu goes on waiting.
const MenuKey* FindKey(const std::string& key) {
  if (key.size() != 1) return nullptr;
  char upper = door::UpperChar(key[0]);
  for (const MenuKey& k : kMenuKeys)
    if (k.key == upper) return &k;
  return nullptr;
}

// The text must show 59 columns without its colour codes, or the shadow at the right edge no
// longer lines up: 11 blanks, 59 columns of box and one of shadow make 71.
std::string BoxLine(const char* text, char end) {
  return std::string(11, ' ') + text + "@X08" + end;
}

// Graphics is switched on in the shared door state before each drawing and is not put back here.
void MenuScreen() {
  door::Door().Graphics = 1;
  DrawEditMenu(bbs::DoorWriter(), door::MinutesLeft());
}

// FindEditable returns 0 both for a name that is not listed and for a board this caller may not
// change, so one text answers both.
Step Refusal(EditRun& run) {
  TitleBlock();
  door::NewLines(3);
  door::PrintLine("            You can not EDIT or DELETE entries you did not add...",
                  {.colour = kYellow});
  door::NewLines(1);
  door::PrintText("@WAIT@", 0);
  run.list.Close();
  return Step::kReturn;
}

}  // namespace

void DrawEditMenu(bbs::ScreenWriter& out, int minutesLeft) {
  out.Clear();
  BannerLines(out);
  out.NewLines(1);
  out.Line("                          @X1B" +
               bbs::ShadeFrame({.light = 3, .medium = 3, .dark = 2}, " Edit Menu ") + "@X08" +
               kLowerHalf,
           kLightGreen);
  out.Line(std::string(27, ' ') + bbs::Repeat(kUpperHalf, 27), kDarkGray);
  out.NewLines(1);
  // BoxLine copies the text into its result before the temporary string behind c_str() is gone.
  const std::string empty = BoxLine(("@X5F" + std::string(59, ' ')).c_str(), kFullBlock);
  const std::string box[] = {
      BoxLine("@X5F[A] @X5EBoard Name     @X5F[B] @X5ESysOp Name       @X5F[C] @X5ECo-SysOp Name  ",
              kLowerHalf),
      empty,
      BoxLine("@X5F[D] @X5EBoard Number   @X5F[E] @X5ELocation         @X5F[F] @X5EBoard Software ",
              kFullBlock),
      empty,
      BoxLine("@X5F[G] @X5EBaud Rate      @X5F[H] @X5EBoard Hours      @X5F[I] @X5ENetwork Info   ",
              kFullBlock),
      empty,
      BoxLine("@X5F[J] @X5EBoard Stats    @X5F[K] @X5EBBS Description  @X5F[V] @X5EView BBS Info  ",
              kFullBlock),
      empty,
      BoxLine("@X5F[L] @X5EInternet Addr  @X5F[U] @X5EUpload Ansi advertisement           ",
              kFullBlock),
      std::string(11, ' ') + "@X08 " + bbs::Repeat(kUpperHalf, 59),
  };
  // Only the first row differs in colour; the codes inside the rows set the colours of the box
  // itself.
  for (std::size_t i = 0; i < std::size(box); ++i) out.Line(box[i], i == 0 ? kLightBlue : kWhite);
  out.Line("                               @X09[@X0EQ@X09] @X03Quit Edit Menu", kWhite, 0);
  out.NewLines(4);
  out.Line(TimeLeftLine(minutesLeft), kRed, 0);
}

std::string TimeLeftLine(int minutesLeft) {
  return bbs::ChoicePrompt(minutesLeft);
}

long FindEditable(bbs::ListFile& list, const std::string& typedName, const std::string& userName,
                  const std::string& sysopName, bbs::BbsRecord* record, std::string* error) {
  long position = 0;
  // Positions start at 1, which leaves 0 free for "nothing to edit" and -1 for a failed read. The
  // two must be kept apart, since EditEntry stops the run on the one and shows the refusal on the
  // other.
  switch (bbs::FindChangeable(list, typedName, userName, sysopName, bbs::Right::kEdit, record,
                              &position, error)) {
    case bbs::Reach::kMayChange:
      return position;
    case bbs::Reach::kFailed:
      return -1;
    default:
      return 0;
  }
}

Step EditEntry(EditRun& run) {
  CarrierCheck(run);
  TitleBlock();
  // An empty answer leaves before the lock is taken or the list opened.
  std::string name = AskLine("Name of BBS you wish to Edit? :", 30, 14);
  if (name.empty()) return Step::kReturn;
  // The board is read under the shared lock; the save finds it again.
  std::string error;
  door::FileLock lock;
  if (!bbs::LockList(door::LockKind::kShared, &lock, &error))
    return NotSaved(run, error);  // told, and handed back
  OpenList(run);
  // The board found is read straight into the working record, which the menu's dialogues then
  // change.
  long found = FindEditable(run.list, name, door::Door().UserName, door::Door().SysopName,
                            &run.record, &error);
  run.list.Close();
  lock.Release();
  if (found < 0) StopWithError(error);
  if (found == 0) return Refusal(run);
  run.position = found;
  // This copy stays as the board was stored while run.record is edited. Rename compares the new
  // name with it and uses it to find the board again.
  run.opened = {run.record, found};
  return Step::kEditMenu;
}

Step EditMenu(EditRun& run) {
  // Each turn of the outer loop draws the menu and checks the carrier; the inner loop takes keys
  // until an action asks for kRestart or leaves the menu.
  for (;;) {
    run.mode = EditMode::kEditing;  // also when an add's local upload comes here
    MenuScreen();
    CarrierCheck(run);
    for (After after = After::kNextKey; after != After::kRestart;) {
      const MenuKey* key = FindKey(door::WaitKey());
      // An unknown key leaves `after` at kNextKey, so the next key is awaited without drawing the
      // menu again.
      if (!key) continue;
      after = key->action(run);
      if (after == After::kUploadOffer) return Step::kUploadOffer;
      if (after == After::kReturn) return Step::kReturn;
      // Actions that return kNextKey have drawn over the menu, except the upload key, which
      // returns it only when it has shown nothing. A kRestart is drawn by the outer loop instead.
      if (after == After::kNextKey && key->key != 'U') MenuScreen();
    }
  }
}

}  // namespace addedit
