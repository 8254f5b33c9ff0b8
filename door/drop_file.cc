#include "door/drop_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string_view>

#include "door/dos_name.h"
#include "door/drop_file_kinds.h"
#include "door/drop_file_text.h"
#include "door/utilities.h"

namespace door {
namespace {

using Reader = void (*)(const std::string& content, DoorState* state);
using Writer = std::string (*)(const std::string& old, const DoorState& state, int minutesLeft);

struct DropKind {
  std::string_view type;
  Reader read;
  Writer write;
};

const DropKind kKinds[] = {
    {"PCB14", drop::ReadPcb14, drop::WritePcb14},
    {"PCB121", [](const std::string& c, DoorState* s) { drop::ReadPcb12(1, c, s); },
     drop::WritePcb12},
    {"PCB122", [](const std::string& c, DoorState* s) { drop::ReadPcb12(2, c, s); },
     drop::WritePcb12},
    {"DOORSYS", drop::ReadDoorSys, drop::WriteDoorSys},
    {"RBBS", drop::ReadDorInfo, drop::WriteDorInfo},
    {"WILDCAT", drop::ReadCallInfo, drop::WriteCallInfo},
    {"DOOR32", drop::ReadDoor32, drop::WriteDoor32},
};

const DropKind* FindKind(const std::string& dropType) {
  for (const DropKind& kind : kKinds) {
    if (kind.type == dropType) return &kind;
  }
  return nullptr;
}

// The file a write must replace: the resolved name, through a symbolic link
// to the file it names, so that the link itself stays.
std::string TargetOf(const std::string& path) {
  std::string resolved = ResolveName(path);
  char real[PATH_MAX];
  if (realpath(resolved.c_str(), real) != nullptr) return real;
  return resolved;
}

bool WriteAll(int fd, const std::string& content) {
  std::size_t done = 0;
  while (done < content.size()) {
    ssize_t n = write(fd, content.data() + done, content.size() - done);
    if (n < 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The new content goes to a temporary file beside the old one, which is then
// renamed over it: the host never finds a cut or empty drop file.
bool ReplaceFile(const std::string& path, const std::string& content, std::string* error) {
  std::string target = TargetOf(path);
  std::string temp = target + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    *error = "Could not write ( " + path + " )";
    return false;
  }
  struct stat old;
  if (stat(target.c_str(), &old) == 0) fchmod(fd, old.st_mode & 07777);
  bool ok = WriteAll(fd, content) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (!ok || rename(temp.c_str(), target.c_str()) != 0) {
    unlink(temp.c_str());
    *error = "Could not write ( " + path + " )";
    return false;
  }
  return true;
}

}  // namespace

void ParseDropFile(const std::string& dropType, const std::string& content, DoorState* state) {
  if (const DropKind* kind = FindKind(dropType)) kind->read(content, state);
}

std::string DropFileWriteBack(const std::string& dropType, const std::string& old,
                              const DoorState& state, int minutesLeft) {
  const DropKind* kind = FindKind(dropType);
  return kind ? kind->write(old, state, minutesLeft) : "";
}

bool ReadDropFile(const std::string& dropType, const std::string& path, DoorState* state,
                  std::string* error) {
  std::string content;
  if (!ReadWholeFile(ResolveName(path), &content)) {
    *error = "Could not find ( " + path + " )!";
    return false;
  }
  ParseDropFile(dropType, content, state);
  return true;
}

bool WriteDropFile(std::string* error) {
  const DoorState& state = Door();
  if (!FindKind(state.DropType)) return true;  // LOCAL: nothing to write
  std::string old;
  if (!ReadWholeFile(ResolveName(state.DropFilePath), &old)) {
    *error = "Could not find ( " + state.DropFilePath + " )!";
    return false;
  }
  std::string content = DropFileWriteBack(state.DropType, old, state, MinutesLeft());
  return ReplaceFile(state.DropFilePath, content, error);
}

}  // namespace door
