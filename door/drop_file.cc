// Placeholder until the drop-file code lands.
#include "door/drop_file.h"

namespace door {

bool ReadDropFile(const std::string&, const std::string&, DoorState*, std::string* error) {
  *error = "not yet";
  return false;
}
bool WriteDropFile(std::string*) { return true; }

}  // namespace door
