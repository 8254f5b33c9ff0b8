#include "door/verbatim.h"

namespace door {

std::string VerbatimShown(std::string_view typed) {
  std::string shown(typed);
  for (char& c : shown) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (byte == 0)
      c = ' ';
    else if (byte < 32 || byte == 127)
      c = kControlPlaceholder;
  }
  return shown;
}

}  // namespace door
