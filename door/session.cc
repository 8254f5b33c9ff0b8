// Placeholder until the session code lands.
#include "door/session.h"

#include <cstdlib>

namespace door {

void CloseDoor() {
  std::exit(0);
}
void TimeLimitCheck() {}
void RedrawStatusLine() {}
bool HandleSysopKey(int) {
  return false;
}
void Chat() {}
void DosShell() {}
bool SaveScreen(const std::string&) {
  return false;
}
bool LoadScreen(const std::string&) {
  return false;
}

}  // namespace door
