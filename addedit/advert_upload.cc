// The advertisement upload.
#include "addedit/advert_upload.h"

#include <sys/stat.h>

#include <cstdio>

#include "addedit/choice_dialogues.h"
#include "addedit/field_dialogues.h"
#include "addedit/return_path.h"
#include "addedit/title_block.h"
#include "addedit/upload_name.h"
#include "common/frame.h"
#include "common/handoff.h"
#include "door/door_state.h"
#include "door/dos_name.h"
#include "door/output.h"
#include "door/session.h"
#include "door/text.h"
#include "door/utilities.h"

namespace addedit {
namespace {

constexpr KeyChoice kYesNo[] = {{'Y', 1, nullptr}, {'N', 0, nullptr}};
constexpr KeyChoice kProtocols[] = {
    {'X', 0, nullptr}, {'Y', 0, nullptr}, {'Z', 0, nullptr}, {'Q', 0, nullptr}};

std::string AdvertFileName(const EditRun& run) {
  return bbs::AdvertName(run.record.RecordNumber);
}

DoorFiles FilesOf(const EditRun& run) {
  return {run.configName, door::Door().DropFilePath};
}

// Asks until the answer is empty or a name the check takes; upper-cased.
std::string AskFileName(const EditRun& run, const char* prompt, int maxLen, int colour) {
  for (;;) {
    std::string name = door::Upper(AskLine(prompt, maxLen, colour));
    std::string error;
    if (name.empty() || CheckUploadName(name, FilesOf(run), &error)) return name;
    door::PrintVerbatim(error, 1, 12);
    door::NewLines(1);
  }
}

void ProtocolMenu() {
  door::ClearScreen();
  BannerLines();
  door::NewLines(1);
  door::PrintLine("                        @X1B" +
                      bbs::ShadeFrame({.light = 3, .medium = 3, .dark = 2}, " Protocol Menu ") +
                      "@X08",
                  0, 1, 10);
  door::NewLines(1);
  const char* const lines[] = {
      "                                   @X1F[X]@X0E X Modem",
      "                                   @X1F[Y]@X0E Y Modem",
      "                                   @X1F[Z]@X0E Z Modem",
      "                             @X1F[Q]@X0E Quit Transfer Menu",
  };
  for (const char* line : lines) {
    door::PrintLine(line, 0, 1, 4);
    door::NewLines(1);
  }
  door::PrintLine("                          Choose a Transfer Protocal..", 0, 0, 10);
}

[[noreturn]] void HandOff(EditRun& run, char protocol, const std::string& name) {
  bbs::UploadState state{run.record.RecordNumber, run.editFlag, run.addFlag, name};
  std::string error;
  if (!bbs::WriteTempDat(state, &error) || !bbs::WriteActive("PROT", &error) ||
      !bbs::WriteTempBat(bbs::TempBat::kUpload, door::Door().DropType, &error) ||
      !bbs::WriteTemp1Bat(protocol, &error))
    StopWithError(error);
  run.list.Close();
  door::Door().ExitText1 = "@X0D";
  door::SetEndStep(nullptr);  // the files are this hand-off's
  door::CloseDoor();
}

Next LocalUpload(EditRun& run) {
  door::NewLines(1);
  door::PrintLine("Local Uploads require that the file be in the Boardfolio Directory", 0, 1, 10);
  door::NewLines(1);
  door::PrintLine("Do you wish to drop to dos and move the file?:", 0, 0, 11);
  if (PollChoice(kYesNo).key == 'Y') {
    door::ClearScreen();
    door::PrintLine("Type @X0FExit @X09to return to Boardfolio.", 0, 1, 9);
    door::ShellCommand("Command.Com");
  }
  OpenList(run);
  door::ClearScreen();
  std::string name = AskFileName(run, "What is the Filename of the Screen?: ", 11, 12);
  if (name.empty()) return Next::kEditMenu;
  return UploadCheck(run, name);
}

Next UploadFailure(EditRun& run) {
  CarrierCheck(run);
  door::NewLines(3);
  door::PrintLine("                              Upload Failed", 0, 1, 12);
  door::NewLines(2);
  door::PrintText("@WAIT@", 1);
  run.record.HasAdvert = 0;
  return AfterUpload(run);
}

}  // namespace

bool UploadFileReady(const EditRun& run, const std::string& name, std::string* error) {
  if (!CheckUploadName(name, FilesOf(run), error)) return false;
  // Only a plain file is installed: a directory or a link of that name
  // would be moved or followed.
  struct stat info;
  if (lstat(door::ResolveName(name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    *error = "No file " + name;
    return false;
  }
  return true;
}

Next AdvertOffer(EditRun& run) {
  TitleBlock();
  door::PrintLine("Do you wish to upload an ANSI advertisement screen?", 0, 0, 14);
  if (PollChoice(kYesNo).key == 'N') {
    run.record.HasAdvert = 0;  // an existing file stays; the save writes the flag
    return run.editFlag == 1 ? Next::kEditMenu : Next::kAddDialogue;
  }
  if (door::Door().BaudRate == 1) return LocalUpload(run);
  door::NewLines(1);
  std::string name = AskFileName(run, "What is the Filename of the Screen? ", 12, 13);
  if (name.empty()) {
    if (run.editFlag == 1) ReturnPath(run);
    return Next::kAddDialogue;
  }
  bbs::DeleteIfExists(AdvertFileName(run));
  ProtocolMenu();
  char key = PollChoice(kProtocols).key;
  if (key == 'Q') return run.editFlag == 1 ? Next::kEditMenu : Next::kReview;
  HandOff(run, key, name);
}

void UploadResume(EditRun& run) {
  bbs::UploadState state;
  std::string error;
  if (!bbs::ReadTempDat(&state, &error)) StopWithError(error);
  run.position = state.recordNumber;
  run.editFlag = state.editFlag;
  run.addFlag = state.addFlag;
  if (run.editFlag != 1 && run.addFlag != 1) ReturnPath(run);  // no board to attach it to
  OpenList(run);
  if (!run.list.Read(run.position, &run.record, &error)) StopWithError(error);
  if (run.record.RecordNumber == 0)
    StopWithError("No board at record " + std::to_string(run.position));
  GoTo(run, UploadCheck(run, door::Upper(state.fileName)));
}

Next UploadCheck(EditRun& run, const std::string& uploadName) {
  TitleBlock();
  std::string advert = AdvertFileName(run);
  bbs::DeleteIfExists(advert);
  std::string error;
  if (!UploadFileReady(run, uploadName, &error)) return UploadFailure(run);
  std::string from = door::ResolveName(uploadName);
  std::string to = door::ResolveName(advert);
  if (std::rename(from.c_str(), to.c_str()) != 0)
    StopWithError("Cannot rename " + uploadName + " to " + advert);
  door::NewLines(3);
  door::PrintLine("                              Upload Complete", 0, 1, 12);
  door::NewLines(2);
  door::PrintText("@WAIT@", 1);
  run.record.HasAdvert = 1;
  WriteWorkingRecord(run);
  return AfterUpload(run);
}

}  // namespace addedit
