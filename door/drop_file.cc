#include "door/drop_file.h"

#include <string_view>

#include "door/dos_name.h"
#include "door/drop_file_kinds.h"
#include "door/drop_file_text.h"
#include "door/replace_file.h"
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
  std::string reason;
  if (!ReplaceFile(ResolveName(state.DropFilePath), content, &reason)) {
    *error = "Could not write ( " + state.DropFilePath + " )";
    return false;
  }
  return true;
}

}  // namespace door
