// Placeholder until the session code lands.
#include "door/session.h"

namespace door {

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
