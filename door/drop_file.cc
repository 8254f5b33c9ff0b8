#include "door/drop_file.h"

#include <cstdlib>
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

// A line without a rate of its own (a socket, standard input and output)
// still opens at a rate.
constexpr std::int32_t kStandInRate = 38400;

// The caller's name reaches the screens, the list's Owner field and the
// log: a control byte in it (an escape sequence a host copied from the
// caller's own answer) is dropped here, once, as the file is read.
void CleanName(std::string* name) {
  std::erase_if(*name, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 32 || byte == 127;
  });
}

// A drop file that says "local" while the host names the caller's line in
// DOOR_COM1 (as hosts that run doors on standard input and output do) is a
// remote call on port 1: the person on that line is never the sysop at the
// console.
bool CallerLineNamed() {
  const char* line = std::getenv("DOOR_COM1");
  return line != nullptr && *line != '\0';
}

void TakeCallerLine(DoorState* state) {
  state->Local = false;
  state->PortNumber = 1;
  state->CommPortName = "COM1:";
  state->BaudRate = state->ConnectRate > 1 ? state->ConnectRate : kStandInRate;
  state->ConnectRate = state->BaudRate;
}

const KindIo* FindKind(DropKind dropType) {
  for (const KindIo& kind : kKinds) {
    if (kind.kind == dropType) return &kind;
  }
  return nullptr;
}

}  // namespace

void ParseDropFile(DropKind dropType, const std::string& content, DoorState* state) {
  const KindIo* kind = FindKind(dropType);
  if (kind == nullptr) return;
  kind->read(content, state);
  for (std::string* name : {&state->UserName, &state->FirstName, &state->LastName}) CleanName(name);
  if ((state->Local || state->PortNumber == 0) && CallerLineNamed()) TakeCallerLine(state);
  // The line the sysop names wins over one the drop file hands over.
  if (CallerLineNamed()) state->HandedLine.clear();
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
  const DoorState state = GatherDoorState();
  if (!FindKind(state.DropType)) return true;  // LOCAL: nothing to write
  std::string old;
  if (!ReadWholeFile(ResolveName(state.DropFilePath), &old)) {
    *error = "Could not find ( " + state.DropFilePath + " )!";
    return false;
  }
  std::string content = DropFileWriteBack(state.DropType, old, state, MinutesLeft());
  // Unchanged (the next program of the call, the same minute): a rename
  // over it would show the host nothing new.
  if (content == old) return true;
  std::string reason;
  // The host's file, which the sysop may have linked where the host has it.
  if (!ReplaceFile(ResolveName(state.DropFilePath), content, &reason, Keep::kCall,
                   Links::kFollow)) {
    *error = "Could not write ( " + state.DropFilePath + " )";
    return false;
  }
  return true;
}

}  // namespace door
