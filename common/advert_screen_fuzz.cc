// Feeds arbitrary bytes to the advertisement screen filter and checks what
// comes out against the grammar of what may stay, read on its own terms:
// text without ENQ, SO, SI or Ctrl-Z, and escape sequences that are a CSI
// of numbers ending in a kept final byte, or ESC and one of 7 8 D E M.
// Filtering what was filtered changes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/advert_screen.h"

namespace {

bool OnlyKeptSequences(std::string_view out) {
  constexpr std::string_view kCsiFinals = "ABCDEFGHfdJKmsu";
  constexpr std::string_view kEscFinals = "78DEM";
  for (std::size_t i = 0; i < out.size(); ++i) {
    char c = out[i];
    if (c == '\x05' || c == '\x0e' || c == '\x0f' || c == '\x1a') return false;
    if (c != '\x1b') continue;
    if (i + 1 >= out.size()) return false;
    char next = out[++i];
    if (kEscFinals.find(next) != std::string_view::npos) continue;
    if (next != '[') return false;
    ++i;
    while (i < out.size() && ((out[i] >= '0' && out[i] <= '9') || out[i] == ';' || out[i] == ':'))
      ++i;
    if (i >= out.size() || kCsiFinals.find(out[i]) == std::string_view::npos) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view raw(reinterpret_cast<const char*>(data), size);
  std::string once = bbs::SafeScreen(raw);
  if (!OnlyKeptSequences(once) || bbs::SafeScreen(once) != once) std::abort();
  return 0;
}
