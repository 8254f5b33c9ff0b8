#include "door/verbatim.h"

namespace door {

std::string VerbatimShown(std::string_view typed) {
  std::string shown;
  AppendVerbatimShown(typed, &shown);
  return shown;
}

void AppendVerbatimShown(std::string_view typed, std::string* shown) {
  const std::size_t start = shown->size();
  shown->append(typed);
  for (auto c = shown->begin() + static_cast<std::ptrdiff_t>(start); c != shown->end(); ++c) {
    const unsigned char byte = static_cast<unsigned char>(*c);
    if (byte == 0)
      *c = ' ';
    else if (byte < 32 || byte == 127)
      *c = kControlPlaceholder;
  }
}

}  // namespace door
