// Placeholder until the input code lands: no keys ever arrive.
#include "door/input.h"

#include "door/door_state.h"
#include "door/session.h"

namespace door {

void InputLine(std::string_view, int, int, int) {
  Door().InputText.clear();
}
std::string GetKey() {
  return "";
}
int PeekKey() {
  return 1;
}
std::string PollConsoleKey() {
  return "";
}
std::string PollCallerByte() {
  return "";
}
void IdleWait(int) {}
void CarrierLost() {
  CloseDoor();
}

}  // namespace door
