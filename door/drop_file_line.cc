/*
 * Reads a drop file into a fresh DoorState and turns the result into the name of the caller's
 * line.
 */
#include "door/drop_file_line.h"

#include "door/config_file.h"
#include "door/drop_file.h"

namespace door {

bool DropFileLineName(const std::string& path, std::string* name, std::string* error) {
  DoorState state;
  state.DataBits = 8;
  if (!ReadDropFile(DropTypeFromPath(path), path, &state, error)) return false;
  *name = state.Local ? "local" : CallerLine::NameFor(state);
  return true;
}

}  // namespace door
