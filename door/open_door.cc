// Placeholder until start-up lands.
#include "door/open_door.h"

namespace door {

void OpenDoor(int, char**) {}
void OpenDoor(std::string_view) {}
std::string NextConfigLine() {
  return "";
}
std::string NextConfigItem() {
  return "";
}
void CloseConfigFile() {}

}  // namespace door
