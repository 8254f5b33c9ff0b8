#include "door/drop_file.h"

#include <string_view>

#include "door/door_clock.h"
#include "door/dos_name.h"
#include "door/drop_file_kinds.h"
#include "door/drop_file_text.h"
#include "door/replace_file.h"

namespace door {
namespace {

using Reader = void (*)(const std::string& content, DoorState* state);
using Writer = std::string (*)(const std::string& old, const DoorState& state, int minutesLeft);

struct KindIo {
  DropKind kind;
  Reader read;
  Writer write;
};

const KindIo kKinds[] = {
    {DropKind::kPcb14, drop::ReadPcb14, drop::WritePcb14},
    {DropKind::kPcb121, [](const std::string& c, DoorState* s) { drop::ReadPcb12(1, c, s); },
     drop::WritePcb12},
    {DropKind::kPcb122, [](const std::string& c, DoorState* s) { drop::ReadPcb12(2, c, s); },
     drop::WritePcb12},
    {DropKind::kDoorSys, drop::ReadDoorSys, drop::WriteDoorSys},
    {DropKind::kRbbs, drop::ReadDorInfo, drop::WriteDorInfo},
    {DropKind::kWildcat, drop::ReadCallInfo, drop::WriteCallInfo},
    {DropKind::kDoor32, drop::ReadDoor32, drop::WriteDoor32},
};

const KindIo* FindKind(DropKind dropType) {
  for (const KindIo& kind : kKinds) {
    if (kind.kind == dropType) return &kind;
  }
  return nullptr;
}

}  // namespace

void ParseDropFile(DropKind dropType, const std::string& content, DoorState* state) {
  if (const KindIo* kind = FindKind(dropType)) kind->read(content, state);
}

std::string DropFileWriteBack(DropKind dropType, const std::string& old, const DoorState& state,
                              int minutesLeft) {
  const KindIo* kind = FindKind(dropType);
  return kind ? kind->write(old, state, minutesLeft) : "";
}

bool ReadDropFile(DropKind dropType, const std::string& path, DoorState* state,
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
  if (!ReplaceFile(ResolveName(state.DropFilePath), content, &reason, Keep::kCall)) {
    *error = "Could not write ( " + state.DropFilePath + " )";
    return false;
  }
  return true;
}

}  // namespace door
