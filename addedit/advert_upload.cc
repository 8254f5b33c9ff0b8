// The advertisement upload.
#include "addedit/advert_upload.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "addedit/choice_dialogues.h"
#include "addedit/field_dialogues.h"
#include "addedit/return_path.h"
#include "addedit/title_block.h"
#include "addedit/upload_name.h"
#include "common/advert_screen.h"
#include "common/board_update.h"
#include "common/frame.h"
#include "common/handoff.h"
#include "common/list_lock.h"
#include "common/screen_writer.h"
#include "common/upload_inbox.h"
#include "door/child_process.h"
#include "door/close_door.h"
#include "door/console.h"
#include "door/door_state.h"
#include "door/dos_name.h"
#include "door/file_lock.h"
#include "door/line/caller_line.h"
#include "door/output.h"
#include "door/replace_file.h"
#include "door/text.h"

namespace addedit {
namespace {

using enum door::Colour;

constexpr KeyChoice kYesNo[] = {{'Y', 1, nullptr}, {'N', 0, nullptr}};
constexpr KeyChoice kProtocols[] = {
    {'X', 0, nullptr}, {'Y', 0, nullptr}, {'Z', 0, nullptr}, {'Q', 0, nullptr}};

DoorFiles FilesOf(const EditRun& run) {
  return {run.configName, door::Door().DropFilePath};
}

// A remote caller's file arrives under a name of its own, so that name may
// be nothing the door directory holds already; a local upload names the
// file the sysop has put there.
bool NameFree(const std::string& name, UploadFrom from, std::string* error) {
  struct stat info;
  if (from == UploadFrom::kDoorDirectory || lstat(door::ResolveName(name).c_str(), &info) != 0)
    return true;
  *error = "That name is already in use: " + name;
  return false;
}

// Asks until the answer is empty or a name the checks take; upper-cased.
std::string AskFileName(const EditRun& run, UploadFrom from, const char* prompt, int maxLen,
                        int colour) {
  for (;;) {
    std::string name = door::Upper(AskLine(prompt, maxLen, colour));
    std::string error;
    if (name.empty() ||
        (CheckUploadName(name, FilesOf(run), &error) && NameFree(name, from, &error)))
      return name;
    door::PrintVerbatim(error, 1, 12);
    door::NewLines(1);
  }
}

// Ends the run: the upload batch file runs next.
void HandOff(EditRun& run, char protocol, const std::string& name) {
  bbs::UploadState state{run.opened.position, run.mode == EditMode::kEditing,
                         run.mode == EditMode::kAdding, name};
  std::string error;
  if (!bbs::PrepareUploadInbox(&error) || !bbs::SaveUploadBoard(run.opened.original, &error) ||
      !bbs::WriteTempDat(state, &error) || !bbs::WriteActive("PROT", &error) ||
      !bbs::WriteTempBat(bbs::TempBat::kUpload, door::Door().DropType, &error) ||
      !bbs::WriteTemp1Bat(protocol, &error))
    StopWithError(HandOffFailure(run, error));
  run.list.Close();
  door::HandOffAndCloseDoor();  // the files are this hand-off's
}

Step LocalUpload(EditRun& run) {
  door::NewLines(1);
  door::PrintLine("Local Uploads require that the file be in the Boardfolio Directory",
                  {.colour = kLightGreen});
  // The shell is the sysop's, on his own terminal; nobody else is offered it.
  if (door::SysopAtConsole()) {
    door::NewLines(1);
    door::PrintLine("Do you wish to drop to dos and move the file?:",
                    {.colour = kLightCyan, .newLines = 0});
    if (PollChoice(kYesNo).key == 'Y') {
      door::ClearScreen();
      door::PrintLine("Type @X0FExit @X09to return to Boardfolio.", {.colour = kLightBlue});
      door::ShellCommand("Command.Com");
    }
  }
  // The list is not opened here: the board is found again under the lock
  // when the screen is installed, and no list stays open while the caller
  // types.
  door::ClearScreen();
  std::string name =
      AskFileName(run, UploadFrom::kDoorDirectory, "What is the Filename of the Screen?: ", 11, 12);
  if (name.empty()) return Step::kEditMenu;
  return UploadCheck(run, name, UploadFrom::kDoorDirectory);
}

// `reason`, when there is one, takes the first of the two lines before the
// wait.
Step UploadFailure(EditRun& run, const std::string& reason = "") {
  CarrierCheck(run);
  door::NewLines(3);
  door::PrintLine("                              Upload Failed", {.colour = kLightRed});
  if (reason.empty()) {
    door::NewLines(2);
  } else {
    door::PrintVerbatim("  " + reason, 1, 14);
    door::NewLines(1);
  }
  door::PrintText("@WAIT@", 1);
  return AfterUpload(run);  // the board keeps the screen it had, and its flag
}

std::string SourcePath(const std::string& name, UploadFrom from) {
  return from == UploadFrom::kInbox ? bbs::UploadInboxFile(name) : door::ResolveName(name);
}

enum class Read { kOk, kMissing, kTooLarge };

// An Xmodem-1K sender pads the last block up to 1024 bytes; the padding does
// not count against the limit.
constexpr std::size_t kMostRead = bbs::kMaxAdvertBytes + 1024;

// The upload's bytes, read through a descriptor that refuses a symbolic
// link and is checked to be a plain file: a directory or a link of that
// name would be moved or followed. The text before the first Ctrl-Z, which
// is what a viewer is shown, may be at most the limit.
Read ReadUpload(const std::string& path, std::string* bytes) {
  int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return Read::kMissing;
  struct stat info;
  Read result = Read::kOk;
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    result = Read::kMissing;
  } else {
    char buffer[8192];
    ssize_t n = 0;
    while (bytes->size() <= kMostRead && (n = read(fd, buffer, sizeof buffer)) > 0)
      bytes->append(buffer, static_cast<std::size_t>(n));
    if (n < 0) result = Read::kMissing;
    if (bytes->substr(0, bytes->find('\x1a')).size() > bbs::kMaxAdvertBytes)
      result = Read::kTooLarge;
  }
  close(fd);
  return result;
}

// The screen becomes the board's advertisement file and the working record
// is written with HasAdvert 1, both under the list's exclusive lock, at the
// place the board has now, so that it reaches the board the caller opened.
// The old screen stays until then: a viewer finds the old file or the whole
// new one, and a screen that cannot be written (a full disk) leaves the old
// one. A board that is gone, a list that cannot be had or a screen that
// cannot be written is reported (NotSaved), for the return path.
enum class Advert { kSet, kNotSet, kNotSaved };

Advert SetAdvert(EditRun& run, const std::string& screen) {
  run.list.Close();
  std::string error;
  switch (bbs::InstallAdvert(&run.opened, run.record, screen, &error)) {
    case bbs::Update::kSaved:
      run.position = run.opened.position;
      run.record = run.opened.original;
      return Advert::kSet;
    case bbs::Update::kGone:
      NotSaved(run, bbs::kBoardGone);
      return Advert::kNotSaved;
    case bbs::Update::kFailed:
      break;
  }
  if (error.empty()) return Advert::kNotSet;
  NotSaved(run, error);
  return Advert::kNotSaved;
}

// The record the upload is for, found again where it is now: the board as
// the hand-off left it in the inbox, else (an inbox some other batch file
// filled) whatever is stored at the position Temp.dat names. False when it
// is gone or the list cannot be had (NotSaved).
bool FindUploadBoard(EditRun& run) {
  std::string error;
  door::FileLock lock;
  if (!bbs::LockList(door::LockKind::kShared, &lock, &error)) {
    NotSaved(run, error);
    return false;
  }
  OpenList(run);
  bbs::BbsRecord saved;
  if (bbs::LoadUploadBoard(&saved)) {
    long at = bbs::FindOpenedBoard(run.list, {saved, run.position}, &error);
    if (at < 0) StopWithError(error);
    if (at == 0) {
      run.list.Close();
      lock.Release();
      NotSaved(run, bbs::kBoardGone);
      return false;
    }
    run.position = at;
  }
  if (!run.list.Read(run.position, &run.record, &error)) StopWithError(error);
  run.list.Close();
  lock.Release();
  if (!bbs::HoldsBoard(run.record, run.position))
    StopWithError("No board at record " + std::to_string(run.position));
  run.opened = {run.record, run.position};
  return true;
}

}  // namespace

void DrawProtocolMenu(bbs::ScreenWriter& out) {
  out.Clear();
  BannerLines(out);
  out.NewLines(1);
  out.Line("                        @X1B" +
               bbs::ShadeFrame({.light = 3, .medium = 3, .dark = 2}, " Protocol Menu ") + "@X08",
           kLightGreen);
  out.NewLines(1);
  const char* const lines[] = {
      "                                   @X1F[X]@X0E X Modem",
      "                                   @X1F[Y]@X0E Y Modem",
      "                                   @X1F[Z]@X0E Z Modem",
      "                             @X1F[Q]@X0E Quit Transfer Menu",
  };
  for (const char* line : lines) {
    out.Line(line, kRed);
    out.NewLines(1);
  }
  out.Line("                          Choose a Transfer Protocal..", kLightGreen, 0);
}

Step AdvertOffer(EditRun& run) {
  const bool editing = run.mode == EditMode::kEditing;
  TitleBlock();
  door::PrintLine("Do you wish to upload an ANSI advertisement screen?",
                  {.colour = kYellow, .newLines = 0});
  if (PollChoice(kYesNo).key == 'N') {
    run.record.HasAdvert = 0;  // an existing file stays; the save writes the flag
    return editing ? Step::kEditMenu : Step::kReview;
  }
  if (door::IsLocal()) return LocalUpload(run);
  door::NewLines(1);
  std::string name =
      AskFileName(run, UploadFrom::kInbox, "What is the Filename of the Screen? ", 12, 13);
  if (name.empty()) return editing ? Step::kReturn : Step::kReview;
  DrawProtocolMenu(bbs::DoorWriter());
  char key = PollChoice(kProtocols).key;
  if (key == 'Q') return editing ? Step::kEditMenu : Step::kReview;
  HandOff(run, key, name);
  return Step::kEnd;
}

Step UploadResume(EditRun& run) {
  bbs::UploadState state;
  std::string error;
  if (!bbs::ReadTempDat(&state, &error)) StopWithError(error);
  run.position = state.position;
  run.mode = state.editFlag  ? EditMode::kEditing
             : state.addFlag ? EditMode::kAdding
                             : EditMode::kNone;
  if (run.mode == EditMode::kNone) {  // no board to attach it to
    bbs::ClearUploadInbox();
    return Step::kReturn;
  }
  if (!FindUploadBoard(run)) return Step::kReturn;
  Step next = UploadCheck(run, door::Upper(state.fileName), UploadFrom::kInbox);
  bbs::ClearUploadInbox();
  return next;
}

Step UploadCheck(EditRun& run, const std::string& uploadName, UploadFrom from) {
  TitleBlock();
  std::string error;
  std::string source = SourcePath(uploadName, from);
  std::string raw;
  Read read =
      CheckUploadName(uploadName, FilesOf(run), &error) ? ReadUpload(source, &raw) : Read::kMissing;
  if (read == Read::kTooLarge)
    return UploadFailure(run, "The screen may be at most 64 KiB; " + uploadName + " is larger.");
  if (read != Read::kOk) return UploadFailure(run);
  switch (SetAdvert(run, bbs::SafeScreen(raw))) {
    case Advert::kSet:
      break;
    case Advert::kNotSet:
      return UploadFailure(run);
    case Advert::kNotSaved:
      return Step::kReturn;
  }
  std::remove(source.c_str());
  bbs::ClearUploadInbox();
  LogChange(run, bbs::Change::kAdvert);
  door::NewLines(3);
  door::PrintLine("                              Upload Complete", {.colour = kLightRed});
  door::NewLines(2);
  door::PrintText("@WAIT@", 1);
  return AfterUpload(run);
}

}  // namespace addedit
