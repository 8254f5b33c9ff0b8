// Placeholder until the utilities land.
#include "door/utilities.h"

namespace door {

int FileExists(std::string_view) {
  return 0;
}
std::string TrimText(std::string_view text) {
  return std::string(text);
}
int MinutesLeft() {
  return 0;
}
std::string DeleteText(std::string_view text, int, int) {
  return std::string(text);
}
}  // namespace door
