// Placeholder until the chat lands.
#include "door/session.h"

namespace door {

void Chat() {}

}  // namespace door
