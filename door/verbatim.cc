/*
 * Maps typed bytes to display bytes one for one through a table built at compile time;
 * VerbatimShown is the appending form run on an empty string.
 */
#include "door/verbatim.h"

namespace door {

std::string VerbatimShown(std::string_view typed) {
  std::string shown;
  AppendVerbatimShown(typed, &shown);
  return shown;
}

namespace {

// What each byte shows as, made once.
struct ShownBytes {
  char of[256];
  constexpr ShownBytes() : of() {
    for (int b = 0; b < 256; ++b) {
      if (b == 0)
        of[b] = ' ';
      else if (b < 32 || b == 127)
        of[b] = kControlPlaceholder;
      else
        of[b] = static_cast<char>(b);
    }
  }
};
constexpr ShownBytes kShown;

}  // namespace

void AppendVerbatimShown(std::string_view typed, std::string* shown) {
  const std::size_t start = shown->size();
  shown->resize(start + typed.size());
  char* to = shown->data() + start;
  // Without the cast, bytes above 127 would index below the table where char is signed.
  for (char c : typed) *to++ = kShown.of[static_cast<unsigned char>(c)];
}

}  // namespace door
