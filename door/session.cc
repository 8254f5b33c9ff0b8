/*
 * Owns the one current session and hands out references to its parts; the accessors look it up on
 * each call, so they follow a replacement.
 */
#include "door/session.h"

#include "door/output.h"

namespace door {
namespace {

// Built on first use, so it does not depend on the initialization order of other static objects.
std::unique_ptr<Session>& Current() {
  static std::unique_ptr<Session> session = std::make_unique<Session>();
  return session;
}

}  // namespace

Session& CurrentSession() {
  return *Current();
}

// The line is closed while the old session is still current. References obtained earlier from
// Door(), Line() and the like dangle once it is replaced.
void StartFreshSession() {
  CurrentSession().line.Close();
  CloseConsole();
  Current() = std::make_unique<Session>();
  ResetOutputState();
}

CallerInfo& Door() {
  return CurrentSession().caller;
}

CallerLine& Line() {
  return CurrentSession().line;
}

TimeState& Time() {
  return CurrentSession().time;
}

DoorClock& Clock() {
  return CurrentSession().clock;
}

LocalScreen& Screen() {
  return CurrentSession().screen;
}

}  // namespace door
