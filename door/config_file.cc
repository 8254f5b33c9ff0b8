/*
 * Keeps one configuration file open for the whole process and reads it piece by piece. Opening
 * loads the content and takes the first four lines through the same reader that programs use
 * afterwards, so their reads continue at line five. Reading without an open file, or past the end,
 * gives "".
 */
#include "door/config_file.h"

#include <memory>

#include "door/dos_name.h"
#include "door/drop_file_text.h"
#include "door/text.h"

namespace door {
namespace {

std::unique_ptr<DropText>& OpenFile() {
  static std::unique_ptr<DropText> file;
  return file;
}

bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

// On failure *lines is untouched and a file opened earlier stays open.
bool OpenConfigFile(const std::string& path, ConfigLines* lines, std::string* error) {
  std::string content;
  if (!ReadWholeFile(ResolveName(path), &content)) {
    *error = "Configuration file ( " + path + " ) not found!";
    return false;
  }
  // Replaces any earlier file and must come before the loop, which reads from it.
  OpenFile() = std::make_unique<DropText>(std::move(content));
  std::string* targets[] = {&lines->dropFilePath, &lines->boardName, &lines->sysopFirstName,
                            &lines->sysopLastName};
  for (std::string* target : targets) *target = ReadConfigLine();
  return true;
}

std::string ReadConfigLine() {
  if (!OpenFile()) return "";
  return OpenFile()->Line().value_or("");
}

std::string ReadConfigItem() {
  if (!OpenFile()) return "";
  return OpenFile()->Field().value_or("");
}

void CloseConfig() {
  OpenFile().reset();
}

// Only the ending is compared, so "MYDOOR.SYS" is also kDoorSys.
DropKind DropTypeFromPath(const std::string& dropFilePath) {
  // DOS names, so the comparison ignores case.
  std::string upper = Upper(dropFilePath);
  if (EndsWith(upper, "PCBOARD.SYS")) return DropKind::kPcb14;
  if (EndsWith(upper, "DOOR.SYS")) return DropKind::kDoorSys;
  if (EndsWith(upper, "DOOR32.SYS")) return DropKind::kDoor32;
  if (EndsWith(upper, "CALLINFO.BBS")) return DropKind::kWildcat;
  // Searched anywhere, as "DORINFO1.DEF" has a digit after the name. The endings go first:
  // "/dorinfo/door.sys" is kDoorSys.
  if (upper.find("DORINFO") != std::string::npos) return DropKind::kRbbs;
  return DropKind::kPcb14;
}

}  // namespace door
