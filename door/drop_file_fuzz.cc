// Feeds arbitrary bytes to every drop-file reader and writer: the first
// byte picks the kind, the rest is the file.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "door/drop_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using door::DropKind;
  static const DropKind kTypes[] = {DropKind::kPcb14,   DropKind::kPcb121, DropKind::kPcb122,
                                    DropKind::kDoorSys, DropKind::kRbbs,   DropKind::kWildcat,
                                    DropKind::kDoor32};
  if (size == 0) return 0;
  const DropKind type = kTypes[data[0] % std::size(kTypes)];
  std::string content(reinterpret_cast<const char*>(data + 1), size - 1);
  door::DoorState state;
  door::ParseDropFile(type, content, &state);
  std::string written = door::DropFileWriteBack(type, content, state, static_cast<int>(data[0]));
  // What the door writes it must read again.
  door::DoorState again;
  door::ParseDropFile(type, written, &again);
  return 0;
}
