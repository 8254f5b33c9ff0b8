// The upload file-name check.
#include "addedit/upload_name.h"

#include <cctype>

#include "door/text.h"

namespace addedit {
namespace {

// Files of the door by name, and by extension (batch files, programs and
// the shell helpers the upload batch files call). On Linux the programs may
// sit in the door directory without an extension. The drop files of every
// kind count, whichever kind this run reads: a host may write several.
const char* const kDoorNames[] = {
    "LIST.DAT",  "LIST.BAK",   "LIST.TXT", "LIST.NEW", "LIST.OLD",   "LIST.JNL",    "LIST.LCK",
    "DLIST.TXT", "ACTIVE.DAT", "END.DAT",  "TEMP.DAT", "HW40.BSV",   "BFOLIO.CFG",  "BFOLIO19",
    "LISTEDIT",  "LISTSEEK",   "BATRUN",   "DOOR.SYS", "DOOR32.SYS", "PCBOARD.SYS", "CALLINFO.BBS"};
const char* const kDoorExtensions[] = {"BAT", "EXE", "COM", "SH"};

bool NameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
}

std::string LastComponent(std::string_view path) {
  std::size_t slash = path.find_last_of("/\\");
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool PlainDosName(std::string_view name) {
  std::size_t dot = name.find('.');
  std::string_view base = name.substr(0, dot);
  std::string_view ext = dot == std::string_view::npos ? "" : name.substr(dot + 1);
  if (base.empty() || base.size() > 8) return false;
  if (dot != std::string_view::npos && (ext.empty() || ext.size() > 3)) return false;
  for (char c : base)
    if (!NameChar(c)) return false;
  for (char c : ext)
    if (!NameChar(c)) return false;
  return true;
}

bool AdvertFile(const std::string& upper) {
  if (upper.size() < 4 || upper.compare(0, 3, "AD_") != 0) return false;
  for (std::size_t i = 3; i < upper.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(upper[i]))) return false;
  return true;
}

// DORINFO.DEF, DORINFO1.DEF to DORINFO9.DEF and the lettered names of
// later nodes.
bool DorInfoFile(const std::string& upper) {
  return upper.size() >= 11 && upper.compare(0, 7, "DORINFO") == 0 &&
         upper.compare(upper.size() - 4, 4, ".DEF") == 0;
}

bool DoorFile(const std::string& upper, const DoorFiles& files) {
  for (const char* name : kDoorNames)
    if (upper == name) return true;
  if (DorInfoFile(upper)) return true;
  std::size_t dot = upper.find('.');
  if (dot != std::string::npos)
    for (const char* ext : kDoorExtensions)
      if (upper.compare(dot + 1, std::string::npos, ext) == 0) return true;
  if (AdvertFile(upper)) return true;
  return upper == door::Upper(LastComponent(files.configName)) ||
         upper == door::Upper(LastComponent(files.dropFilePath));
}

}  // namespace

bool CheckUploadName(std::string_view name, const DoorFiles& files, std::string* error) {
  if (!PlainDosName(name)) {
    *error = "Not a plain file name: " + std::string(name);
    return false;
  }
  if (DoorFile(door::Upper(name), files)) {
    *error = "That name belongs to the door: " + std::string(name);
    return false;
  }
  return true;
}

}  // namespace addedit
