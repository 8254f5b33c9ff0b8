/*
 * Both functions take their keys from door::WaitKey.
 */
#include "common/key_wait.h"

#include "door/wait_key.h"

namespace bbs {

std::string CheckedKey(void (*carrierCheck)()) {
  carrierCheck();
  return door::WaitKey();
}

char WaitForOneOf(std::string_view keys) {
  for (;;) {
    const std::string key = door::WaitKey();
    // Empty and longer results cannot match a single key, so the wait starts over.
    if (key.size() != 1) continue;
    char c = key[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (keys.find(c) != std::string_view::npos) return c;
  }
}

}  // namespace bbs
