// Single-key questions of the three programs, on the kit's wait: the time
// limit, the keyboard time-out and the sysop's keys hold while they wait.
#ifndef BOARDFOLIO_COMMON_KEY_WAIT_H_
#define BOARDFOLIO_COMMON_KEY_WAIT_H_

#include <string>
#include <string_view>

namespace bbs {

// carrierCheck (the program's own test, which takes its own exit on a lost
// carrier), then the kit's wait for one key.
std::string CheckedKey(void (*carrierCheck)());

// A single-key question: waits until one of `keys` (upper case) arrives,
// in either case, and ignores every other key without a word.
char WaitForOneOf(std::string_view keys);

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_KEY_WAIT_H_
