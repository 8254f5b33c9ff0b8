// Placeholder until the session code lands.
#include "door/session.h"

namespace door {

bool HandleSysopKey(int) {
  return false;
}
void Chat() {}
void DosShell() {}
}  // namespace door
