// Placeholder until the console lands: there is none.
#include "door/console.h"

namespace door {

void OpenConsole(bool) {}
Console* TheConsole() {
  return nullptr;
}
void CloseConsole() {}
void PaintConsole() {}

}  // namespace door
