#include "door/drop_file_line.h"

#include "door/config_file.h"
#include "door/drop_file.h"

namespace door {

LineRequest LineRequestFrom(const DoorState& state) {
  LineRequest request;
  request.local = state.Local;
  request.port = state.PortNumber;
  request.rate = state.LockedRate != 0 ? state.LockedRate : state.BaudRate;
  request.sevenBits = state.DataBits == 7;
  request.handedLine = state.HandedLine;
  request.ps2Table = state.Ps2Table != 0;
  request.irq = state.IrqOption;
  request.address = state.AddressOption;
  return request;
}

bool DropFileLineName(const std::string& path, std::string* name, std::string* error) {
  DoorState state;
  state.DataBits = 8;
  if (!ReadDropFile(DropTypeFromPath(path), path, &state, error)) return false;
  *name = state.Local ? "local" : CallerLine::NameFor(LineRequestFrom(state));
  return true;
}

}  // namespace door
