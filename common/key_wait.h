// Waiting for a key where a lost carrier must take the program's own exit
// (the main program's quit path, the search program's hand-back): the kit's
// key poll would end the door by itself, so the wait happens here and the
// program's carrier check runs before every poll.
#ifndef BOARDFOLIO_COMMON_KEY_WAIT_H_
#define BOARDFOLIO_COMMON_KEY_WAIT_H_

#include <string>
#include <string_view>

namespace bbs {

// Up to 10 ms for the line or the console to have something, then
// carrierCheck, then the kit's key poll; "" when no key came.
std::string CheckedKey(void (*carrierCheck)());

// A single-key question: polls the kit until one of `keys` (upper case)
// arrives, in either case, and ignores every other key without a word.
char WaitForOneOf(std::string_view keys);

}  // namespace bbs

#endif  // BOARDFOLIO_COMMON_KEY_WAIT_H_
